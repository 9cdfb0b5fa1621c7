#!/usr/bin/python3
"""What a window manager sends to a window, for the window tests on a
virtual display without one:

  xvfb_protocol.py focus WINDOW   give WINDOW the input focus
  xvfb_protocol.py focus root     take the focus away to the root window
  xvfb_protocol.py close WINDOW   ask WINDOW to close (WM_DELETE_WINDOW)

and whether one has come up after all:

  xvfb_protocol.py wm             exit code 0 once a window manager runs
"""
import sys

from Xlib import X, display, protocol


def main(argv):
    d = display.Display()
    if argv[1:] == ["wm"]:
        check = d.intern_atom("_NET_SUPPORTING_WM_CHECK")
        return 0 if d.screen().root.get_full_property(check, X.AnyPropertyType) else 1
    if len(argv) != 3 or argv[1] not in ("focus", "close"):
        sys.stderr.write(__doc__)
        return 2
    if argv[2] == "root":
        window = d.screen().root
    else:
        window = d.create_resource_object("window", int(argv[2], 0))
    if argv[1] == "focus":
        d.set_input_focus(window, X.RevertToPointerRoot, X.CurrentTime)
    else:
        protocols = d.intern_atom("WM_PROTOCOLS")
        delete = d.intern_atom("WM_DELETE_WINDOW")
        event = protocol.event.ClientMessage(
            window=window, client_type=protocols,
            data=(32, [delete, X.CurrentTime, 0, 0, 0]))
        window.send_event(event, event_mask=X.NoEventMask)
    d.sync()
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
