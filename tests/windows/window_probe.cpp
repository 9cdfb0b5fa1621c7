// A small program on the real Windows API, made of the calls the game's
// Windows host rests on: a window class and a window, a PeekMessage loop,
// a pixel buffer shown with StretchDIBits at 1:1, QueryPerformanceCounter
// for the clock and raw mouse input (WM_INPUT). tests/windows/window_test.cpp
// runs it under Wine on a virtual X display and looks at what it shows.
//
// Usage: window_probe LOG [SECONDS]
// The window "Quibbletronix probe" shows the probe picture (probe_pixels.h)
// of kWidth by kHeight pixels at the client area's top left, and ends on Q,
// on close, or after SECONDS (default 30) by its own clock. LOG gets one
// line for each of:
//   clock FREQUENCY          the performance counter's ticks a second
//   shown                    the first frame was copied to the window
//   focus / unfocus          the keyboard focus came or went
//   raw DX DY                one raw mouse motion
//   key VK                   a key went down (virtual-key code)
//   end SECONDS TICKS PASSES at the end: the run's length by the counter
//                            and by GetTickCount64 (milliseconds), and the
//                            loop's passes
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tests/windows/probe_pixels.h"

namespace {

const int kWidth = 320, kHeight = 240;
std::FILE* g_log = nullptr;
bool g_quit = false;

void Log(const char* format, long a = 0, long b = 0) {
  std::fprintf(g_log, format, a, b);
  std::fputc('\n', g_log);
  std::fflush(g_log);
}

// Copies the picture to the window's top left, one window pixel for each.
void Show(HWND window, const std::vector<uint32_t>& pixels) {
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = kWidth;
  info.bmiHeader.biHeight = -kHeight;  // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(window);
  StretchDIBits(dc, 0, 0, kWidth, kHeight, 0, 0, kWidth, kHeight, pixels.data(), &info,
                DIB_RGB_COLORS, SRCCOPY);
  ReleaseDC(window, dc);
}

void ReadRawInput(LPARAM handle) {
  RAWINPUT input;
  UINT size = sizeof input;
  if (GetRawInputData(reinterpret_cast<HRAWINPUT>(handle), RID_INPUT, &input, &size,
                      sizeof(RAWINPUTHEADER)) == (UINT)-1)
    return;
  if (input.header.dwType == RIM_TYPEMOUSE && !(input.data.mouse.usFlags & MOUSE_MOVE_ABSOLUTE))
    Log("raw %ld %ld", input.data.mouse.lLastX, input.data.mouse.lLastY);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_INPUT:
      ReadRawInput(lparam);
      break;  // the default handling cleans up after the input
    case WM_SETFOCUS:
      Log("focus");
      return 0;
    case WM_KILLFOCUS:
      Log("unfocus");
      return 0;
    case WM_KEYDOWN:
      Log("key %ld", (long)wparam);
      if (wparam == 'Q') g_quit = true;
      return 0;
    case WM_CLOSE:
      g_quit = true;
      return 0;
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || !(g_log = std::fopen(argv[1], "w"))) return 2;
  const double seconds = argc > 2 ? std::atof(argv[2]) : 30.0;
  LARGE_INTEGER frequency, start, now;
  QueryPerformanceFrequency(&frequency);
  QueryPerformanceCounter(&start);
  const ULONGLONG startTicks = GetTickCount64();
  Log("clock %ld", (long)frequency.QuadPart);

  HINSTANCE instance = GetModuleHandleA(nullptr);
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = instance;
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  wc.lpszClassName = "QuibbletronixProbe";
  if (!RegisterClassExA(&wc)) return 3;
  const DWORD style = WS_OVERLAPPEDWINDOW;
  RECT frame = {0, 0, kWidth, kHeight};
  AdjustWindowRectEx(&frame, style, FALSE, 0);
  HWND window = CreateWindowExA(0, wc.lpszClassName, "Quibbletronix probe", style, CW_USEDEFAULT,
                                CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                                nullptr, nullptr, instance, nullptr);
  if (!window) return 4;
  RAWINPUTDEVICE mouse = {0x01, 0x02, 0, window};  // generic desktop: mouse
  if (!RegisterRawInputDevices(&mouse, 1, sizeof mouse)) Log("raw input not registered");
  ShowWindow(window, SW_SHOW);
  UpdateWindow(window);

  std::vector<uint32_t> pixels((size_t)kWidth * kHeight);
  for (int y = 0; y < kHeight; y++)
    for (int x = 0; x < kWidth; x++) pixels[(size_t)y * kWidth + x] = ProbePixel(x, y);

  long passes = 0;
  double elapsed = 0;
  while (!g_quit && elapsed < seconds) {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    Show(window, pixels);
    if (passes++ == 0) Log("shown");
    Sleep(10);
    QueryPerformanceCounter(&now);
    elapsed = (double)(now.QuadPart - start.QuadPart) / (double)frequency.QuadPart;
  }
  std::fprintf(g_log, "end %.3f %llu %ld\n", elapsed, GetTickCount64() - startTicks, passes);
  std::fclose(g_log);
  DestroyWindow(window);
  return 0;
}
