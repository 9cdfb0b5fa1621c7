/*
 * Converts between 1/96-inch units and pixels, and sizes window frames, at a scale the caller
 * passes in, normally the one WindowDpi reports. The only state kept is a table of system calls,
 * filled on first use; a null entry sends its user to a fallback.
 */
#include "host/win32/window_dpi.h"

namespace {
const unsigned kUnitDpi = 96;  // a unit is a pixel at 100 %

// Windows 10's calls for a window's scale, looked up at run time so that
// the program still starts where they are missing (Windows 8.1 and older,
// which then scale the window themselves).
struct DpiCalls {
  UINT(WINAPI* for_window)(HWND) = nullptr;
  UINT(WINAPI* for_system)(void) = nullptr;
  BOOL(WINAPI* adjust_rect)(LPRECT, DWORD, BOOL, DWORD, UINT) = nullptr;
};

const DpiCalls& Calls(void) {
  static const DpiCalls calls = [] {
    DpiCalls c;
    HMODULE user32 = GetModuleHandleA("user32.dll");
    if (!user32) return c;
    c.for_window = reinterpret_cast<decltype(c.for_window)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
    c.for_system = reinterpret_cast<decltype(c.for_system)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
    c.adjust_rect = reinterpret_cast<decltype(c.adjust_rect)>(
        reinterpret_cast<void*>(GetProcAddress(user32, "AdjustWindowRectExForDpi")));
    return c;
  }();
  return calls;
}
}  // namespace

unsigned WindowDpi(HWND window) {
  const DpiCalls& calls = Calls();
  UINT dpi = 0;
  if (window && calls.for_window) dpi = calls.for_window(window);
  // Zero means no window, a missing call or a failed one, so each source is tried only while dpi
  // is still zero.
  if (!dpi && calls.for_system) dpi = calls.for_system();
  return dpi ? dpi : kUnitDpi;
}

int UnitsToPixels(int units, unsigned dpi) {
  // Multiplying first, in 64 bits, keeps the fraction and avoids overflow: 640 units at 144 dpi
  // give 92160 / 96 = 960.
  return static_cast<int>(static_cast<long long>(units) * dpi / kUnitDpi);
}

int PixelsToUnits(int pixels, unsigned dpi) {
  // A round trip can lose a unit: at 120 dpi, 5 units become 6 pixels, which come back as 4.
  return dpi ? static_cast<int>(static_cast<long long>(pixels) * kUnitDpi / dpi) : pixels;
}

RECT FrameAroundClient(int w, int h, DWORD style, unsigned dpi) {
  RECT frame = {0, 0, w, h};
  const DpiCalls& calls = Calls();
  // The fallback ignores `dpi`.
  if (!calls.adjust_rect || !calls.adjust_rect(&frame, style, FALSE, 0, dpi))
    AdjustWindowRectEx(&frame, style, FALSE, 0);
  return frame;
}

void TakeDpiChange(HWND window, LPARAM lparam) {
  const RECT* proposed = reinterpret_cast<const RECT*>(lparam);
  SetWindowPos(window, nullptr, proposed->left, proposed->top, proposed->right - proposed->left,
               proposed->bottom - proposed->top, SWP_NOZORDER | SWP_NOACTIVATE);
}
