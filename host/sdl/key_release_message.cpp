/*
 * Compares the raw X11 or Windows message type with the window system's key-up codes; a null
 * message or a subsystem not built in gives -1.
 */
#include "host/sdl/key_release_message.h"

#include <SDL_syswm.h>

int IsKeyReleaseMessage(const SDL_SysWMmsg* message) {
  if (!message) return -1;
  switch (message->subsystem) {
#if defined(SDL_VIDEO_DRIVER_X11)
    case SDL_SYSWM_X11: return message->msg.x11.event.type == KeyRelease ? 1 : 0;
#endif
#if defined(SDL_VIDEO_DRIVER_WINDOWS)
    case SDL_SYSWM_WINDOWS:
      return message->msg.win.msg == WM_KEYUP || message->msg.win.msg == WM_SYSKEYUP ? 1 : 0;
#endif
    default: return -1;
  }
}
