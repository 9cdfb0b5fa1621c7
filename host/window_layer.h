// Inside the window layer: what its parts (the message queue, the console
// surface, the SDL window, the key map and the scripted input) share.
// Nothing outside host/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/display_port.h"
#include "events/event.h"
#include "host/backend.h"
#include "host/window_api.h"

// --- The message queue (messages.cpp) ---
void PostWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
// A key went down or up. Alt, F10 and keys pressed while Alt is held come as
// system-key messages; a key-down of a key already down is an auto-repeat.
// False when the window does not take it (it has not the focus).
bool PostKeyEvent(int vk, bool down);
// The window gained or lost the focus; buttons_down: bit n for mouse button n.
// False when the focus was already so.
bool PostFocusChange(bool gained, unsigned buttons_down);
bool WindowHasFocus(void);
// Sends a message to the window procedure at once (as the system does for
// creation, showing and destruction).
LRESULT SendWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
// lParam of WM_SIZE or WM_MOVE: the width (or x) in the low word, the height
// (or y) in the high one, each cut to 16 bits as LOWORD and HIWORD read them.
inline LPARAM PackWords(long low, long high) {
  return static_cast<LPARAM>((high & 0xffff) << 16 | (low & 0xffff));
}

// --- The console surface (console_surface.cpp) ---
bool ConsoleLoadFont(std::string& error);
// A new window's console: width by height pixels, all white.
void ConsoleClear(int width, int height);
// Makes the surface width by height, keeping the latest lines at the bottom.
void ConsoleResize(int width, int height);
// The pixels, 0x00RRGGBB rows top first, and their count per row.
const uint32_t* ConsolePixels(int& width, int& height);
// True once after each change of the pixels.
bool ConsoleTakeDirty(void);
// The console's face drawn `scale` times its size (each pixel a square of
// them), its metrics alike: from the next window made.
void ConsoleSetScale(int scale);
// The scale for a screen `height` pixels tall: 1 up to 4K's 2160 rows, so
// that the text is as large on a 4K screen as at 1080p.
int ConsoleScaleFor(int screen_height);

// --- The back-end (host_start.cpp): chosen at start-up, headless until then ---
const Backend& Platform(void);
// For the host's tests: the back-end the layers use until a start chooses
// one (null: the headless one).
void UseBackendForTests(const Backend* backend);
// A fault of the window system that ends the run: the message is kept for
// the shell, and from now on the message queue holds only the quit.
void FailPlatform(const std::string& message);

// An input event reaches the window layer and the mouse device; false when
// the window did not take it. Motion leaves as the device took it (scaled
// by the mouse settings, outside a replay).
bool TakeInputEvent(InputEvent& event);

// --- The 3D display state (display.cpp) ---
// The display the board presents on, registered at start-up.
extern const DisplayPort kHostDisplay;
// Writes the last shown frame to --screenshot FILE, if asked for.
bool WriteScreenshot(std::string& error);
// --frame-stats: prints how steady the frames came in the window.
void PrintFramePacing(void);
bool DisplayIsOpen(void);
bool DisplayIsActive(void);
