// The window on a high-DPI desktop. The program is per-monitor DPI aware
// (its manifest): the window system speaks in the monitor's real pixels,
// and the game is told the client area's size in units of 1/96 inch, as a
// program that is not aware would see it, so that a window of 640x480
// units is as large on every monitor and the frames are drawn at the
// real pixels beneath (host/fit.h).
#pragma once
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

// The dots per inch of the monitor the window is on (of the primary one
// for no window); 96 where the system cannot tell.
unsigned WindowDpi(HWND window);

// Units to pixels and back at `dpi`; pixels to units rounds down, so that
// the units never stand for more pixels than there are.
int UnitsToPixels(int units, unsigned dpi);
int PixelsToUnits(int pixels, unsigned dpi);

// The window's frame around a client area of w by h pixels with `style`,
// as thick as it is drawn at `dpi`.
RECT FrameAroundClient(int w, int h, DWORD style, unsigned dpi);

// WM_DPICHANGED: the window moved to a monitor of another scale, and takes
// the place and size the system proposes (`lparam`), that of the same
// units there.
void TakeDpiChange(HWND window, LPARAM lparam);
