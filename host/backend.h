// The window system under the host: one back-end, chosen once at start-up.
// A back-end owns the program window and whatever the window system needs;
// the host's window layer, console and display above it are the same for
// every one. host/headless/ keeps everything in memory; host/sdl/ is the
// real window through SDL2. A back-end for another system (a browser
// canvas, a native desktop window) implements these same calls.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "board/display_port.h"
#include "events/event.h"
#include "host/host.h"

struct Backend {
  // Opens the window system and makes the program window, hidden, with a
  // client area of width by height. On failure, a one-line reason.
  bool (*start)(const char* title, int width, int height, std::string& error);
  // Closes the window and the window system (at the very end of a run).
  void (*finish)(void);
  // Gives the window made at the start its title; makes a window anew
  // after one was destroyed. False when it cannot.
  bool (*create_window)(const char* title, int width, int height, std::string& error);
  // Shows the window; width, height, x and y get its client size and
  // position as the window system placed it.
  void (*show_window)(int& width, int& height, int& x, int& y);
  void (*destroy_window)(void);
  // Takes the window system's pending events, waiting up to wait_ms for a
  // first one, and appends each to `events` as an input event, in order.
  void (*pump_events)(int wait_ms, std::vector<InputEvent>& events);
  // The console's pixels (0x00RRGGBB rows, top first) are what the window
  // shows; `changed`: they changed since the last call.
  void (*show_console)(const uint32_t* pixels, int width, int height, bool changed);
  // Shows a 3D frame (as for DisplayPresent) at `place` in the client area
  // (real pixels), scaled when it was not drawn at that size, the rest
  // black; `changed` and `count` as there.
  void (*show_frame)(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                     const FitRect& place, const DisplayRect* changed, int count);
  // The client area in the window system's units and in real pixels (on a
  // high-DPI desktop more pixels than units); false when they are one and
  // the same (no window system).
  bool (*drawable_size)(int& units_w, int& units_h, int& pixels_w, int& pixels_h);
  // Sleeps to the next tick of the display's 60 Hz pace.
  void (*wait_retrace)(void);
  // The pointer is the game's (hidden, relative motion only) or the player's.
  void (*capture_pointer)(bool captured);
  // A message box over the window; false when none could be shown.
  bool (*message_box)(const char* caption, const char* text);
  // Milliseconds of the window system's own clock.
  uint32_t (*milliseconds)(void);
  // True once the window system went away under the run (the display's
  // server ended); why: what happened. The run must end then.
  bool (*lost)(std::string& why);
  // The two below may be left null (a back-end without a movable window):
  // the settings then keep nothing of it.
  // Before the window is shown: its place (when `placed`; a place on none
  // of the screens is left to the window system) and whether it opens full
  // screen.
  void (*place_window)(bool placed, int x, int y, bool full_screen);
  // The window as the player has it (host.h): as first shown, or now (or
  // when it was destroyed).
  WindowPlacement (*placement)(bool as_shown);
  // May be left null too (no screen to speak of): the height in pixels of
  // the screen the window opens on, which the console's face is scaled to.
  int (*screen_height)(void);
};

const Backend& HeadlessBackend(void);
const Backend& SdlBackend(void);
const Backend& Win32Backend(void);  // the Windows build's, in place of SDL's
// In the browser build (host/web/): the page's canvas, and headless there
// (memory only, handing the page back now and then).
const Backend& WebBackend(void);
const Backend& WebHeadlessBackend(void);
