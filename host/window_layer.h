// Inside the window layer: what its parts (the message queue, the console
// surface, the SDL window, the key map and the scripted input) share.
// Nothing outside host/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/display_port.h"
#include "host/win32.h"

// --- The message queue (messages.cpp) ---
void PostWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);
// A key went down or up. Alt, F10 and keys pressed while Alt is held come as
// system-key messages; a key-down of a key already down is an auto-repeat.
void PostKeyEvent(int vk, bool down);
// The window gained or lost the focus; buttons_down: bit n for mouse button n.
void PostFocusChange(bool gained, unsigned buttons_down);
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
// Makes the surface width by height, keeping the latest lines at the bottom.
void ConsoleResize(int width, int height);
// The pixels, 0x00RRGGBB rows top first, and their count per row.
const uint32_t* ConsolePixels(int& width, int& height);
// True once after each change of the pixels.
bool ConsoleTakeDirty(void);

// --- The SDL window (sdl/window_sdl.cpp); none of these is called headless ---
bool SdlStart(std::string& error);
void SdlCreateWindow(const char* title, int width, int height);
void SdlShowWindow(void);
void SdlDestroyWindow(void);
void SdlGetClientSize(int& width, int& height);
void SdlGetWindowPosition(int& x, int& y);
// Takes every pending SDL event and turns it into messages and mouse events.
// wait_ms > 0 waits that long for a first event (when nothing is animating).
void SdlPumpEvents(int wait_ms);
void SdlShowMessageBox(const char* caption, const char* text);
// Shows the console or the 3D frame, whichever is up now.
void SdlPresentConsoleIfShown(void);
// Shows a 3D frame scaled to fit with its 4:3 shape kept; with vsync it
// then keeps the 60 Hz pace (SdlWaitRetrace). `changed` and `count` as
// for DisplayPresent.
void SdlPresentFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool vsync,
                     const DisplayRect* changed, int count);
// Sleeps to the next tick of the window's own 60 Hz pace.
void SdlWaitRetrace(void);

// --- The 3D display state (display.cpp) ---
bool DisplayIsOpen(void);
bool DisplayIsActive(void);

// --- Key names and codes (keymap.cpp) ---
int VkFromKeyName(const std::string& name);  // 0 when unknown
// The name VkFromKeyName reads back as vk: "A", "7", "F2", "Shift", "Num4",
// and "vkN" for a code without a name of its own.
std::string KeyNameFromVk(int vk);
int VkFromSdlKey(int sdl_keycode, bool num_lock);  // 0 when the game has no code for it
