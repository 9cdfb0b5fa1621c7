// Settings of the platform layers that the options choose before start-up,
// the start and finish of those layers, and a few queries for tests.
#pragma once
#include <string>

#include "host/fit.h"

struct PlatformConfig {
  bool headless = false;         // no window system: window, console and display in memory
  long close_after_frames = -1;  // --frames N: the window is closed after the Nth pass
  std::string input_file;        // --input FILE: scripted events
  std::string screenshot_file;   // --screenshot FILE: last shown frame as PNG at exit
  int client_width = 640;        // --size WxH: the window's first client size
  int client_height = 480;
  bool window_placed = false;    // the window's first place, else the window system chooses
  int window_x = 0, window_y = 0;
  bool full_screen = false;      // the window starts full screen (--full-screen)
  FitMode fit = FitMode::kAspect;  // --fit: where the 3D picture goes in the window
  bool frame_stats = false;      // --frame-stats: print the frame intervals at exit
  double mouse_sensitivity = 1;  // the pointer's motion from outside times this
  bool mouse_invert_y = false;   // and up and down swapped
  std::string icon_file;         // the window's icon, a PNG (none when it cannot be read)
  double pad_dead_zone = 0.2;    // the share of a stick's travel that does nothing
  double pad_speed = 1;          // the left stick's values times this
  bool hints = true;             // words over the picture in a window (host/overlay.h)
  bool pause_on_focus_loss = true;  // the window's focus lost: the game is told to pause
};
extern PlatformConfig g_platformConfig;

// Opens what the layers need before the game starts: the console font, and
// the window system unless headless. On failure, a one-line reason.
bool PlatformStart(std::string& error);
// At the end of the run: writes the screenshot when one was asked for and
// closes the window system. False, with the reason, when the screenshot
// was not written.
bool PlatformFinish(std::string& error);
// The fault of the window system that ended the run, if one did.
bool PlatformFault(std::string& message);

// The window as the player has it: its client size and place when last
// shown as a window (not full screen), and whether it is full screen. Not
// known headless, nor before the window is first shown.
struct WindowPlacement {
  bool known = false;
  int width = 0, height = 0, x = 0, y = 0;
  bool full_screen = false;
};
WindowPlacement WindowPlacementShown(void);  // as the window was first shown
WindowPlacement WindowPlacementNow(void);    // as it is now, or was when it closed

// The folder the running program is in, without a separator at its end;
// empty when it cannot be told.
std::string ProgramFolder(void);

// Whether the 3D display is up and shows the game's frames (not handed
// back to the window's console).
bool DisplayShowsFrames(void);

// The number of message-pump passes so far (PeekMessageA calls): the frame
// number F of the scripted input is the pass whose pump queues the event.
long MessagePassCount(void);

// What the console surface holds, for tests and the window.
struct ConsoleState {
  int width, height;          // the console surface (the client area)
  int last_text_x, last_text_y;  // where the latest TextOutA drew (top left)
  long text_outs;             // how many TextOutA calls drew
};
ConsoleState ConsoleQuery(void);
// The colour (0x00RRGGBB) of one console pixel; white outside the surface.
unsigned ConsolePixel(int x, int y);
