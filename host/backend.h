// What a window-system back-end gives the window layer, and what it may
// call of it. One back-end is linked into a program: host/sdl/ on Linux,
// host/win32/ on Windows. This header names no type of any window system,
// so that a back-end can include its system's own headers beside it.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/display_port.h"

// --- The back-end: the system's window. None of these is called headless ---
bool BackendStart(std::string& error);
// At process exit, after the screenshot: the window system is let go.
void BackendQuit(void);
void BackendCreateWindow(const char* title, int width, int height);
void BackendShowWindow(void);
void BackendDestroyWindow(void);
void BackendGetClientSize(int& width, int& height);
void BackendGetWindowPosition(int& x, int& y);
// Takes every pending system event and turns it into messages and mouse
// events. wait_ms > 0 waits that long for a first event (when nothing is
// animating).
void BackendPumpEvents(int wait_ms);
void BackendShowMessageBox(const char* caption, const char* text);
// Shows the console or the 3D frame, whichever is up now.
void BackendPresentConsoleIfShown(void);
// Shows a 3D frame scaled to fit with its 4:3 shape kept; with vsync it
// then keeps the 60 Hz pace (WaitRetrace). `changed` and `count` as for
// DisplayPresent.
void BackendPresentFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                         bool vsync, const DisplayRect* changed, int count);

// Where a 4:3 picture fits into the client area, centred.
struct PictureRect {
  int x, y, w, h;
};
inline PictureRect FitFourThree(int client_w, int client_h) {
  int w = client_w, h = client_w * 3 / 4;
  if (h > client_h) {
    h = client_h;
    w = client_h * 4 / 3;
  }
  return PictureRect{(client_w - w) / 2, (client_h - h) / 2, w, h};
}

// --- The back-end: the system's clock and the console's font, headless too ---
// Milliseconds of a steady clock, from any fixed start.
int64_t BackendMilliseconds(void);
// The console's fixed-pitch font: its cell (height and advance), ascent,
// descent and leading, and black text on white drawn into 0x00RRGGBB rows.
struct ConsoleFontMetrics {
  int cell_height, advance, ascent, descent, external_leading;
};
bool ConsoleFontLoad(std::string& error);
bool ConsoleFontMeasure(ConsoleFontMetrics& metrics);
// Draws `length` characters with the cell's top left at (x, y), clipped to
// the surface of width by height pixels; false when it cannot.
bool ConsoleFontDraw(const char* text, int length, int x, int y, uint32_t* pixels, int width,
                     int height);

// --- What a back-end calls of the window layer ---
// The message codes a back-end posts itself; the same as the system's.
enum : unsigned { kMessageMove = 0x0003, kMessageSize = 0x0005, kMessageClose = 0x0010 };
void PostWindowMessage(unsigned message, uintptr_t wparam, intptr_t lparam);
// A key (virtual-key code) went down or up.
void PostKeyEvent(int vk, bool down);
// The window gained or lost the focus; buttons_down: bit n for mouse button n.
void PostFocusChange(bool gained, unsigned buttons_down);
bool WindowHasFocus(void);
// lParam of WM_SIZE or WM_MOVE: the width (or x) in the low word, the height
// (or y) in the high one, each cut to 16 bits as LOWORD and HIWORD read them.
inline intptr_t PackWords(long low, long high) {
  return static_cast<intptr_t>((high & 0xffff) << 16 | (low & 0xffff));
}
// Makes the console surface width by height (the client area).
void ConsoleResize(int width, int height);
// The console's pixels, 0x00RRGGBB rows top first, and their count per row.
const uint32_t* ConsolePixels(int& width, int& height);
// True once after each change of the console's pixels.
bool ConsoleTakeDirty(void);
bool DisplayIsOpen(void);
bool DisplayIsActive(void);
// Sleeps to the next tick of the window's own 60 Hz pace.
void WaitRetrace(void);
// The mouse device's feed (host/dinput.h tells the rules): a button or
// wheel event at its offset, and pointer motion.
enum : uint32_t { kMouseWheel = 8, kMouseButton0 = 12 };
void DiQueueEvent(uint32_t ofs, long data);
void DiQueueMotion(long dx, long dy);
bool DiIsAcquired(void);
// While a demo plays it is the game's only input (events/record.h).
bool DemoIsPlaying(void);
