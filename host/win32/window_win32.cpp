// The real window on Windows: a window class and a resizable window whose
// client area shows the console, or the 3D display scaled to fit with its
// 4:3 shape kept (StretchDIBits). Its keys, focus, size, position and close
// become the layer's messages; raw mouse input (WM_INPUT) feeds the mouse
// device, so the pointer's motion is counted in the mouse's own steps and
// never stops at the edge of the screen.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/backend.h"
#include "host/host.h"

namespace {
const char kClassName[] = "QuibbletronixWindow";
const int kMinClientW = 160, kMinClientH = 120;

HWND g_window = nullptr;
bool g_showing = false;       // inside BackendCreateWindow and BackendShowWindow
bool g_showingFrame = false;  // what the window showed last
bool g_mustRedraw = true;
bool g_pointerHeld = false;   // hidden and kept inside the client area
int g_lastW = -1, g_lastH = -1, g_lastX = INT32_MIN, g_lastY = INT32_MIN;
std::vector<uint32_t> g_rows;  // a picture whose rows are not packed, packed
WINDOWPLACEMENT g_windowed = {};  // where it was before the full screen

// A program of the windows subsystem starts with no console: started from
// one (cmd, PowerShell) with nowhere else to write, it writes its messages
// and its console lines there.
struct ParentConsole {
  ParentConsole() {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    if (!std::freopen("CONOUT$", "w", stdout) || !std::freopen("CONOUT$", "w", stderr)) return;
  }
} g_parentConsole;

unsigned ButtonsDown(void) {
  const int buttons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1};
  unsigned mask = 0;
  for (int i = 0; i < 4; i++)
    if (GetAsyncKeyState(buttons[i]) & 0x8000) mask |= 1u << i;
  return mask;
}

// Between the window and a borderless window over its whole monitor.
void ToggleFullScreen(void) {
  LONG style = GetWindowLongA(g_window, GWL_STYLE);
  if (style & WS_OVERLAPPEDWINDOW) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    g_windowed.length = sizeof g_windowed;
    if (!GetWindowPlacement(g_window, &g_windowed) ||
        !GetMonitorInfoA(MonitorFromWindow(g_window, MONITOR_DEFAULTTOPRIMARY), &monitor))
      return;
    const RECT& m = monitor.rcMonitor;
    SetWindowLongA(g_window, GWL_STYLE, (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    SetWindowPos(g_window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    SetWindowLongA(g_window, GWL_STYLE, (style & ~WS_POPUP) | WS_OVERLAPPEDWINDOW);
    SetWindowPlacement(g_window, &g_windowed);
    SetWindowPos(g_window, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
}

void NoteClientSize(void) {
  RECT client;
  GetClientRect(g_window, &client);
  int w = client.right, h = client.bottom;
  if (w == g_lastW && h == g_lastH) return;
  g_lastW = w;
  g_lastH = h;
  ConsoleResize(w, h);
  g_mustRedraw = true;
  PostWindowMessage(kMessageSize, 0, PackWords(w, h));
}

// The client area's top left on the screen, as WM_MOVE tells it.
void NotePosition(void) {
  POINT origin = {0, 0};
  ClientToScreen(g_window, &origin);
  if (origin.x == g_lastX && origin.y == g_lastY) return;
  g_lastX = origin.x;
  g_lastY = origin.y;
  PostWindowMessage(kMessageMove, 0, PackWords(origin.x, origin.y));
}

void ReadRawMouse(HRAWINPUT handle) {
  RAWINPUT input;
  UINT size = sizeof input;
  if (GetRawInputData(handle, RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) == (UINT)-1 ||
      input.header.dwType != RIM_TYPEMOUSE)
    return;
  const RAWMOUSE& mouse = input.data.mouse;
  if (!(mouse.usFlags & MOUSE_MOVE_ABSOLUTE) && (mouse.lLastX || mouse.lLastY))
    DiQueueMotion(mouse.lLastX, mouse.lLastY);
  // Left, right, middle and the first side button, as the device numbers them.
  const USHORT down[] = {RI_MOUSE_BUTTON_1_DOWN, RI_MOUSE_BUTTON_2_DOWN, RI_MOUSE_BUTTON_3_DOWN,
                         RI_MOUSE_BUTTON_4_DOWN};
  const USHORT up[] = {RI_MOUSE_BUTTON_1_UP, RI_MOUSE_BUTTON_2_UP, RI_MOUSE_BUTTON_3_UP,
                       RI_MOUSE_BUTTON_4_UP};
  for (uint32_t i = 0; i < 4; i++) {
    if (mouse.usButtonFlags & down[i]) DiQueueEvent(kMouseButton0 + i, 0x80);
    if (mouse.usButtonFlags & up[i]) DiQueueEvent(kMouseButton0 + i, 0);
  }
  if (mouse.usButtonFlags & RI_MOUSE_WHEEL)
    DiQueueEvent(kMouseWheel, static_cast<SHORT>(mouse.usButtonData));
}

// The pointer is the game's while the mouse device is acquired and the 3D
// display is up and no demo plays; otherwise the player has it back.
void HoldPointerIfPlaying(void) {
  bool want = DiIsAcquired() && DisplayIsActive() && WindowHasFocus() && !DemoIsPlaying();
  if (want) {
    RECT client;
    GetClientRect(g_window, &client);
    MapWindowPoints(g_window, nullptr, reinterpret_cast<POINT*>(&client), 2);
    ClipCursor(&client);
  } else if (g_pointerHeld) {
    ClipCursor(nullptr);
  }
  if (want != g_pointerHeld) {
    g_pointerHeld = want;
    SetCursor(want ? nullptr : LoadCursorA(nullptr, IDC_ARROW));
  }
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // While a demo plays it is the game's only input: the player's keys,
  // mouse, focus and window changes are left out, but the window is still
  // redrawn and closing it still ends the run. Nothing is posted while the
  // window is made and shown: the layer tells the game of that itself.
  const bool input = !DemoIsPlaying() && !g_showing && window == g_window;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP:
      if (!input) return 0;
      // Alt+Enter switches between the window and the full screen; the game
      // still sees it as the system key it is.
      if (message == WM_SYSKEYDOWN && wparam == VK_RETURN && !(lparam & (1L << 30)))
        ToggleFullScreen();
      // Every key is the game's, system keys too: no menu mode on Alt or F10.
      PostKeyEvent(static_cast<int>(wparam), message == WM_KEYDOWN || message == WM_SYSKEYDOWN);
      return 0;
    case WM_SYSCHAR:
      return 0;  // no beep for Alt with a letter
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (input) PostFocusChange(message == WM_SETFOCUS, ButtonsDown());
      return 0;
    case WM_SIZE:
      if (input) NoteClientSize();
      return 0;
    case WM_MOVE:
      if (input) NotePosition();
      return 0;
    case WM_CLOSE:
      PostWindowMessage(kMessageClose, 0, 0);
      return 0;
    case WM_INPUT:
      if (input) ReadRawMouse(reinterpret_cast<HRAWINPUT>(lparam));
      break;  // the default handling cleans up after the input
    case WM_SETCURSOR:
      if (g_pointerHeld && LOWORD(lparam) == HTCLIENT) {
        SetCursor(nullptr);
        return TRUE;
      }
      break;
    case WM_GETMINMAXINFO: {
      RECT frame = {0, 0, kMinClientW, kMinClientH};
      AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = POINT{frame.right - frame.left, frame.bottom - frame.top};
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // every present paints the whole client area
    case WM_PAINT: {
      PAINTSTRUCT paint;
      BeginPaint(window, &paint);
      EndPaint(window, &paint);
      g_mustRedraw = true;
      return 0;
    }
  }
  return DefWindowProcA(window, message, wparam, lparam);
}

// Paints the parts of the client area outside `inside` with `colour`.
void FillAround(HDC dc, const RECT& client, const RECT& inside, COLORREF colour) {
  HBRUSH brush = CreateSolidBrush(colour);
  const RECT bands[] = {
      {0, 0, client.right, inside.top},
      {0, inside.bottom, client.right, client.bottom},
      {0, inside.top, inside.left, inside.bottom},
      {inside.right, inside.top, client.right, inside.bottom},
  };
  for (const RECT& band : bands)
    if (band.right > band.left && band.bottom > band.top) FillRect(dc, &band, brush);
  DeleteObject(brush);
}

// Shows width by height 0x00RRGGBB pixels, rows `pitch` apart (bottom-up
// when negative), in the client area: scaled to fit with the 4:3 shape
// kept, or at the top left as they are; the rest in `background`.
void Show(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool fit,
          COLORREF background) {
  RECT client;
  GetClientRect(g_window, &client);
  PictureRect place = fit ? FitFourThree(client.right, client.bottom)
                          : PictureRect{0, 0, width, height};
  // A device-independent bitmap is packed rows, top first or bottom first.
  const uint32_t* bits = top_row;
  int dib_height = -height;
  if (pitch == -width) {
    bits = top_row + (height - 1) * pitch;
    dib_height = height;
  } else if (pitch != width) {
    g_rows.resize(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; y++)
      std::copy_n(top_row + y * pitch, width, &g_rows[static_cast<size_t>(y) * width]);
    bits = g_rows.data();
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = dib_height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  HDC dc = GetDC(g_window);
  RECT inside = {place.x, place.y, place.x + place.w, place.y + place.h};
  FillAround(dc, client, inside, background);
  if (width > 0 && height > 0) {
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, place.x, place.y, place.w, place.h, 0, 0, width, height, bits, &info,
                  DIB_RGB_COLORS, SRCCOPY);
  }
  ReleaseDC(g_window, dc);
}
}  // namespace

bool BackendStart(std::string& error) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  if (!RegisterClassExA(&wc) || !GetDesktopWindow()) {
    error = "cannot open a window (error " + std::to_string(GetLastError()) +
            "); run with --headless where there is no display";
    return false;
  }
  timeBeginPeriod(1);  // sleeps as short as the 60 Hz pace asks
  return true;
}

void BackendQuit(void) {
  if (g_window) BackendDestroyWindow();
  timeEndPeriod(1);
}

void BackendCreateWindow(const char* title, int width, int height) {
  if (g_window) BackendDestroyWindow();
  RECT frame = {0, 0, width, height};
  AdjustWindowRectEx(&frame, WS_OVERLAPPEDWINDOW, FALSE, 0);
  g_showing = true;
  g_window = CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  g_showing = false;
  if (!g_window) {
    // A game nobody can see is no game: stop before anything starts.
    std::fprintf(stderr, "quibbletronix: cannot create the window (error %lu)\n", GetLastError());
    std::exit(1);
  }
  RAWINPUTDEVICE mouse = {0x01, 0x02, 0, g_window};  // generic desktop controls: mouse
  if (!RegisterRawInputDevices(&mouse, 1, sizeof mouse))
    std::fprintf(stderr, "quibbletronix: no raw mouse input (error %lu)\n", GetLastError());
  g_lastW = g_lastH = -1;
  g_lastX = g_lastY = INT32_MIN;
  g_mustRedraw = true;
  g_showingFrame = false;
  g_pointerHeld = false;
}

void BackendShowWindow(void) {
  if (!g_window) return;
  g_showing = true;
  ShowWindow(g_window, SW_SHOWNORMAL);
  SetForegroundWindow(g_window);
  SetFocus(g_window);
  g_showing = false;
  BackendGetClientSize(g_lastW, g_lastH);
  BackendGetWindowPosition(g_lastX, g_lastY);
}

void BackendDestroyWindow(void) {
  if (g_pointerHeld) ClipCursor(nullptr);
  g_pointerHeld = false;
  HWND window = g_window;
  g_window = nullptr;  // what it sends while it goes is no longer the game's
  if (window) DestroyWindow(window);
}

void BackendGetClientSize(int& width, int& height) {
  RECT client;
  if (!g_window || !GetClientRect(g_window, &client)) return;
  width = client.right;
  height = client.bottom;
}

void BackendGetWindowPosition(int& x, int& y) {
  POINT origin = {0, 0};
  if (!g_window || !ClientToScreen(g_window, &origin)) return;
  x = origin.x;
  y = origin.y;
}

void BackendPumpEvents(int wait_ms) {
  if (!g_window) return;
  if (wait_ms > 0) MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms, QS_ALLINPUT);
  MSG msg;
  // No TranslateMessage: the game reads keys, never characters.
  while (g_window && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  if (g_window) HoldPointerIfPlaying();
}

void BackendShowMessageBox(const char* caption, const char* text) {
  if (g_pointerHeld) {
    ClipCursor(nullptr);
    SetCursor(LoadCursorA(nullptr, IDC_ARROW));
    g_pointerHeld = false;
  }
  BackendPresentConsoleIfShown();  // the lines printed so far show behind the box
  if (MessageBoxA(g_window, text, caption, MB_OK | MB_ICONEXCLAMATION) == 0)
    std::fprintf(stderr, "%s\n", text);  // no box could be shown: the text is not lost
}

void BackendPresentConsoleIfShown(void) {
  if (!g_window || DisplayIsActive()) return;
  bool dirty = ConsoleTakeDirty();
  if (!dirty && !g_mustRedraw && !g_showingFrame) return;
  g_mustRedraw = false;
  g_showingFrame = false;
  int w, h;
  const uint32_t* pixels = ConsolePixels(w, h);
  Show(pixels, std::max(w, 0), std::max(h, 0), w, false, RGB(255, 255, 255));
}

// Each frame is shown whole: a copy of one frame costs little beside its drawing.
void BackendPresentFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                         bool vsync, const DisplayRect*, int) {
  if (!g_window) return;
  Show(top_row, width, height, pitch, true, RGB(0, 0, 0));
  g_showingFrame = true;
  g_mustRedraw = false;
  if (vsync) WaitRetrace();
}
