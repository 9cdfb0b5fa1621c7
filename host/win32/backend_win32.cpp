// The real window on the Windows API: a window class and a resizable
// window whose client area shows the console, or the 3D display scaled to
// the place the host fits it in (StretchDIBits). Its keys (virtual-key
// codes, system keys too), focus, size, position and close become input
// events; raw mouse input (WM_INPUT) gives the mouse's own motion and
// buttons, so the pointer never stops at the edge of the screen. The clock
// is the performance counter.
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <mmsystem.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "events/event.h"
#include "host/backend.h"
#include "host/desktop_window.h"
#include "host/end_signals.h"
#include "host/fit.h"
#include "host/host.h"
#include "host/overlay.h"
#include "host/retrace_tick.h"
#include "host/win32/message_text.h"
#include "host/win32/pad_xinput.h"
#include "host/win32/window_dpi.h"

namespace {
const char kClassName[] = "QuibbletronixWindow";

HWND g_window = nullptr;
// The input of the window procedure until the next pump hands it on; none
// before the first pump (the layer above tells the game of the window's
// making and showing itself).
std::vector<InputEvent> g_events;
bool g_pumped = false;
bool g_showing = false;       // inside the making and showing of the window
bool g_shown = false;
bool g_showingFrame = false;  // what the window showed last
bool g_mustRedraw = true;
bool g_pointerHeld = false;   // hidden and kept inside the client area
std::vector<uint32_t> g_rows;  // a picture whose rows are not packed, packed
// Where the window was asked to open, what the game was told of it, and the
// window as the player has it (for the settings kept at the end).
DesktopWindow g_book;
RetraceClock::time_point g_nextRetrace{};

// A program of the windows subsystem starts with no console: started from
// one (cmd, PowerShell) with nowhere else to write, it writes its messages
// and its console lines there.
struct ParentConsole {
  ParentConsole() {
    HANDLE err = GetStdHandle(STD_ERROR_HANDLE);
    if (err && err != INVALID_HANDLE_VALUE && GetFileType(err) != FILE_TYPE_UNKNOWN) return;
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) return;
    // Should either fail, that stream stays where it was.
    std::freopen("CONOUT$", "w", stdout);
    std::freopen("CONOUT$", "w", stderr);
  }
} g_parentConsole;

bool IsFullScreen(void) { return !(GetWindowLongA(g_window, GWL_STYLE) & WS_OVERLAPPEDWINDOW); }

// The client area's size as the game is told it (window_dpi.h).
void ClientUnits(int& width, int& height) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(g_window, &client);
  const unsigned dpi = WindowDpi(g_window);
  width = PixelsToUnits(client.right, dpi);
  height = PixelsToUnits(client.bottom, dpi);
}

// The client area: its size in units, and its top left on the screen as
// WM_MOVE tells it.
ClientArea Area(void) {
  ClientArea area;
  int width, height;
  ClientUnits(width, height);
  POINT origin = {0, 0};
  ClientToScreen(g_window, &origin);
  area.rect = DesktopRect{origin.x, origin.y, width, height};
  area.full_screen = IsFullScreen();
  area.minimized = IsIconic(g_window);
  return area;
}

void NotePlacement(void) {
  if (g_window) g_book.Note(Area());
}

// The window's frame around a client area of width by height units at
// (x, y), as thick as it is drawn at the window's scale.
RECT FrameAround(int x, int y, int width, int height) {
  const unsigned dpi = WindowDpi(g_window);
  RECT frame = FrameAroundClient(UnitsToPixels(width, dpi), UnitsToPixels(height, dpi),
                                 WS_OVERLAPPEDWINDOW, dpi);
  OffsetRect(&frame, x, y);
  return frame;
}

BOOL CALLBACK AddScreen(HMONITOR, HDC, LPRECT r, LPARAM screens) {
  reinterpret_cast<std::vector<DesktopRect>*>(screens)->push_back(
      DesktopRect{r->left, r->top, r->right - r->left, r->bottom - r->top});
  return TRUE;
}

std::vector<DesktopRect> Screens(void) {
  std::vector<DesktopRect> screens;
  EnumDisplayMonitors(nullptr, nullptr, AddScreen, reinterpret_cast<LPARAM>(&screens));
  return screens;
}

void Put(EventKind kind, long x = 0, long y = 0, int code = 0, bool down = false) {
  if (!g_pumped) return;
  g_events.push_back({.kind = kind, .code = code, .down = down, .x = x, .y = y});
}

unsigned ButtonsDown(void) {
  const int buttons[] = {VK_LBUTTON, VK_RBUTTON, VK_MBUTTON, VK_XBUTTON1};
  unsigned mask = 0;
  for (int i = 0; i < kMouseButtons; i++)
    if (GetAsyncKeyState(buttons[i]) & 0x8000) mask |= 1u << i;
  return mask;
}

void PutFocus(bool gained) {
  if (!g_pumped) return;
  g_events.push_back({.kind = EventKind::kFocus, .down = gained, .held = ButtonsDown()});
}

// Escape lets the pointer go as a focus loss does (the window keeps the
// keyboard), unless it takes the key list away; a click in the client area
// takes the pointer back as the focus's return.
bool g_pointerLetGo = false;

void LetThePointerGo(void) {
  if (!g_pointerHeld) return;  // the game does not hold it
  g_pointerLetGo = true;
  PutFocus(false);
}

void TakeThePointerBack(void) {
  if (!g_pointerLetGo) return;
  g_pointerLetGo = false;
  PutFocus(true);
}

void NoteClientSize(void) {
  long w, h;
  if (!g_book.SizeToTell(Area(), w, h)) return;
  g_mustRedraw = true;
  Put(EventKind::kSize, w, h);
}

void NotePosition(void) {
  long x, y;
  if (g_book.PlaceToTell(Area(), x, y)) Put(EventKind::kMove, x, y);
}

// Between the window and a borderless window over its whole monitor;
// leaving it brings back the window's own size and place.
void ToggleFullScreen(void) {
  NotePlacement();
  LONG style = GetWindowLongA(g_window, GWL_STYLE);
  if (!IsFullScreen()) {
    MONITORINFO monitor = {};
    monitor.cbSize = sizeof monitor;
    if (!GetMonitorInfoA(MonitorFromWindow(g_window, MONITOR_DEFAULTTOPRIMARY), &monitor)) return;
    const RECT& m = monitor.rcMonitor;
    SetWindowLongA(g_window, GWL_STYLE, (style & ~WS_OVERLAPPEDWINDOW) | WS_POPUP);
    SetWindowPos(g_window, HWND_TOP, m.left, m.top, m.right - m.left, m.bottom - m.top,
                 SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  } else {
    const DesktopRect back = g_book.Windowed();
    const RECT frame = FrameAround(back.x, back.y, back.width, back.height);
    SetWindowLongA(g_window, GWL_STYLE, (style & ~WS_POPUP) | WS_OVERLAPPEDWINDOW);
    SetWindowPos(g_window, nullptr, frame.left, frame.top, frame.right - frame.left,
                 frame.bottom - frame.top, SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
  }
  g_book.NoteFullScreen(IsFullScreen());
}

void ReadRawMouse(HRAWINPUT handle) {
  RAWINPUT input;
  UINT size = sizeof input;
  if (GetRawInputData(handle, RID_INPUT, &input, &size, sizeof(RAWINPUTHEADER)) == (UINT)-1 ||
      input.header.dwType != RIM_TYPEMOUSE)
    return;
  const RAWMOUSE& mouse = input.data.mouse;
  if (!(mouse.usFlags & MOUSE_MOVE_ABSOLUTE) && (mouse.lLastX || mouse.lLastY))
    Put(EventKind::kMotion, mouse.lLastX, mouse.lLastY);
  // Left, right, middle and the first side button, as the device numbers them.
  const USHORT down[] = {RI_MOUSE_BUTTON_1_DOWN, RI_MOUSE_BUTTON_2_DOWN, RI_MOUSE_BUTTON_3_DOWN,
                         RI_MOUSE_BUTTON_4_DOWN};
  const USHORT up[] = {RI_MOUSE_BUTTON_1_UP, RI_MOUSE_BUTTON_2_UP, RI_MOUSE_BUTTON_3_UP,
                       RI_MOUSE_BUTTON_4_UP};
  for (int i = 0; i < kMouseButtons; i++) {
    if (mouse.usButtonFlags & down[i]) Put(EventKind::kButton, 0, 0, i, true);
    if (mouse.usButtonFlags & up[i]) Put(EventKind::kButton, 0, 0, i, false);
  }
  if (mouse.usButtonFlags & RI_MOUSE_WHEEL)
    Put(EventKind::kWheel, static_cast<SHORT>(mouse.usButtonData));
}

// Keeps the hidden pointer inside the client area, wherever the window is.
void ClipPointer(void) {
  RECT client;
  GetClientRect(g_window, &client);
  MapWindowPoints(g_window, nullptr, reinterpret_cast<POINT*>(&client), 2);
  ClipCursor(&client);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  // Nothing is told while the window is made and shown: the layer above
  // tells the game of that itself.
  const bool input = !g_showing && window == g_window;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_KEYUP:
    case WM_SYSKEYUP: {
      if (!input) return 0;
      bool down = message == WM_KEYDOWN || message == WM_SYSKEYDOWN;
      // Alt+Enter switches between the window and the full screen; the game
      // still sees it as the system key it is.
      if (message == WM_SYSKEYDOWN && wparam == VK_RETURN && !(lparam & (1L << 30)))
        ToggleFullScreen();
      // Every key is the game's, system keys too: no menu mode on Alt or F10.
      Put(EventKind::kKey, 0, 0, static_cast<int>(wparam), down);
      if (!down && wparam == VK_ESCAPE && !OverlayKeyListShown()) LetThePointerGo();
      return 0;
    }
    case WM_SYSCHAR:
      return 0;  // no beep for Alt with a letter
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      if (message == WM_SETFOCUS) g_pointerLetGo = false;
      if (input) PutFocus(message == WM_SETFOCUS);
      return 0;
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
    case WM_MBUTTONDOWN:
      if (input) TakeThePointerBack();
      break;
    case WM_SIZE:
      if (input) NoteClientSize();
      return 0;
    case WM_MOVE:
      if (input) NotePosition();
      return 0;
    case WM_DPICHANGED:
      // Full screen it stays over its monitor; a window keeps its units.
      if (window == g_window && !IsFullScreen()) TakeDpiChange(window, lparam);
      if (input) NoteClientSize();
      return 0;
    case WM_CLOSE:
      Put(EventKind::kClose);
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
      const RECT least = FrameAround(0, 0, kMinClientWidth, kMinClientHeight);
      const RECT most = FrameAround(0, 0, kMaxClientSide, kMaxClientSide);
      auto* info = reinterpret_cast<MINMAXINFO*>(lparam);
      info->ptMinTrackSize = POINT{least.right - least.left, least.bottom - least.top};
      info->ptMaxTrackSize = POINT{most.right - most.left, most.bottom - most.top};
      return 0;
    }
    case WM_ERASEBKGND:
      return 1;  // every picture shown paints the whole client area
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
// when negative), at `place` in the client area, scaled when it is of
// another size; the rest in `background`.
void Show(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, const FitRect& place,
          COLORREF background) {
  RECT client;
  GetClientRect(g_window, &client);
  RECT inside = {place.x, place.y, place.x + place.w, place.y + place.h};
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
  FillAround(dc, client, inside, background);
  if (width > 0 && height > 0) {
    SetStretchBltMode(dc, COLORONCOLOR);
    StretchDIBits(dc, inside.left, inside.top, inside.right - inside.left,
                  inside.bottom - inside.top, 0, 0, width, height, bits, &info, DIB_RGB_COLORS,
                  SRCCOPY);
  }
  ReleaseDC(g_window, dc);
}

// Ctrl+C, Ctrl+Break and the console the game was started from closing end
// the run as closing its window does. The system ends the program once
// this returns from a closing console (or some seconds after): it waits
// meanwhile, and the run's end ends the program first.
BOOL WINAPI ConsoleEnds(DWORD event) {
  if (event != CTRL_C_EVENT && event != CTRL_BREAK_EVENT && event != CTRL_CLOSE_EVENT)
    return FALSE;
  NoteEndSignal();
  if (event == CTRL_CLOSE_EVENT) Sleep(INFINITE);
  return TRUE;
}

bool CreateTheWindow(const char* title, int width, int height, std::string& error);

// The program's own icon (its resources), at `size` pixels square; the
// system's default where the program has none.
HICON ProgramIcon(int size) {
  HANDLE icon = LoadImageA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(1), IMAGE_ICON, size, size,
                           LR_DEFAULTCOLOR);
  return icon ? static_cast<HICON>(icon) : LoadIconA(nullptr, IDI_APPLICATION);
}

bool Start(const char* title, int width, int height, std::string& error) {
  WNDCLASSEXA wc = {};
  wc.cbSize = sizeof wc;
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WindowProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = ProgramIcon(GetSystemMetrics(SM_CXICON));
  wc.hIconSm = ProgramIcon(GetSystemMetrics(SM_CXSMICON));
  wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wc.lpszClassName = kClassName;
  if (!RegisterClassExA(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    error = "cannot open a window (error " + std::to_string(GetLastError()) +
            "); run with --headless where there is no display";
    return false;
  }
  timeBeginPeriod(1);  // sleeps as short as the 60 Hz pace asks
  StartXInputPads();
  // A game nobody can see is no game: stop before anything starts.
  if (!CreateTheWindow(title, width, height, error)) {
    timeEndPeriod(1);
    return false;
  }
  CatchEndSignals();
  SetConsoleCtrlHandler(ConsoleEnds, TRUE);
  return true;
}

void DestroyTheWindow(void) {
  NotePlacement();  // as it was when it closed
  if (g_pointerHeld) ClipCursor(nullptr);
  g_pointerHeld = false;
  HWND window = g_window;
  g_window = nullptr;  // what it sends while it goes is no longer the game's
  if (window) DestroyWindow(window);
  g_events.clear();
}

void Finish(void) {
  SetConsoleCtrlHandler(ConsoleEnds, FALSE);
  LetEndSignalsGo();
  DestroyTheWindow();
  timeEndPeriod(1);
}

bool CreateTheWindow(const char* title, int width, int height, std::string& error) {
  if (g_window && !g_shown) {
    SetWindowTextA(g_window, title);  // the window made at the start, not yet shown
    return true;
  }
  if (g_window) DestroyTheWindow();
  // At the primary monitor's scale (no window yet); on another monitor it
  // takes that one's (WM_DPICHANGED).
  const unsigned dpi = WindowDpi(nullptr);
  const RECT frame = FrameAroundClient(UnitsToPixels(width, dpi), UnitsToPixels(height, dpi),
                                       WS_OVERLAPPEDWINDOW, dpi);
  g_showing = true;
  g_window = CreateWindowExA(0, kClassName, title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                             CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
                             nullptr, nullptr, GetModuleHandleA(nullptr), nullptr);
  g_showing = false;
  if (!g_window) {
    error = "cannot create the window (error " + std::to_string(GetLastError()) +
            "); run with --headless where there is no display";
    return false;
  }
  RAWINPUTDEVICE mouse = {0x01, 0x02, 0, g_window};  // generic desktop controls: mouse
  if (!RegisterRawInputDevices(&mouse, 1, sizeof mouse))
    std::fprintf(stderr, "quibbletronix: no raw mouse input (error %lu)\n", GetLastError());
  g_shown = false;
  g_book.Forget();
  g_mustRedraw = true;
  g_showingFrame = false;
  g_pointerHeld = false;
  return true;
}

void ShowTheWindow(int& width, int& height, int& x, int& y) {
  if (!g_window) return;
  g_showing = true;
  ShowWindow(g_window, SW_SHOWNORMAL);
  SetForegroundWindow(g_window);
  SetFocus(g_window);
  NotePlacement();
  // Full screen once shown, as Alt+Enter does it: leaving it brings back
  // the window's own size and place.
  if (g_book.OpensFullScreen()) ToggleFullScreen();
  g_showing = false;
  g_shown = true;
  g_book.Shown(Area(), width, height, x, y);
}

void PumpEvents(int wait_ms, std::vector<InputEvent>& input) {
  if (!g_window) return;
  g_pumped = true;
  if (wait_ms > 0 && g_events.empty()) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, wait_ms, QS_ALLINPUT);
  }
  MSG msg;
  // No TranslateMessage: the game reads keys, never characters.
  while (g_window && PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
  if (g_window && TakeEndSignal()) Put(EventKind::kClose);
  // The pad is the focused window's, as the Linux build's is.
  if (g_window && GetForegroundWindow() == g_window) PollXInputPads(GetTickCount64(), g_events);
  input.insert(input.end(), g_events.begin(), g_events.end());
  g_events.clear();
}

void CapturePointer(bool captured) {
  if (!g_window) return;
  // Kept inside again at each pass: the system lets the clip go when the
  // focus or the foreground moves, and Wine its raw mouse input with it.
  if (captured) ClipPointer();
  if (captured == g_pointerHeld) return;
  g_pointerHeld = captured;
  if (!captured) ClipCursor(nullptr);
  SetCursor(captured ? nullptr : LoadCursorA(nullptr, IDC_ARROW));
}

bool ShowMessageBox(const char* caption, const char* text) {
  if (!g_window) return false;
  CapturePointer(false);
  return MessageBoxW(g_window, MessageBoxText(text).c_str(), MessageBoxText(caption).c_str(),
                     MB_OK | MB_ICONEXCLAMATION) != 0;
}

void ShowConsole(const uint32_t* pixels, int width, int height, bool changed) {
  if (!g_window) return;
  if (!changed && !g_mustRedraw && !g_showingFrame) return;
  g_mustRedraw = false;
  g_showingFrame = false;
  // The console is as many pixels as the client area has units: it is
  // shown scaled to the monitor's.
  width = std::max(width, 0);
  height = std::max(height, 0);
  const unsigned dpi = WindowDpi(g_window);
  Show(pixels, width, height, width,
       FitRect{0, 0, UnitsToPixels(width, dpi), UnitsToPixels(height, dpi)}, RGB(255, 255, 255));
}

// Each frame is shown whole: a copy of one frame costs little beside its
// drawing.
void ShowFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
               const FitRect& place, const DisplayRect*, int) {
  if (!g_window) return;
  Show(top_row, width, height, pitch, place, RGB(0, 0, 0));
  g_showingFrame = true;
  g_mustRedraw = false;
}

bool DrawableSize(int& units_w, int& units_h, int& pixels_w, int& pixels_h) {
  RECT client;
  if (!g_window || !GetClientRect(g_window, &client)) return false;
  pixels_w = client.right;
  pixels_h = client.bottom;
  ClientUnits(units_w, units_h);
  return true;
}

// Sleeps to the next tick of the 60 Hz pace.
void WaitRetrace(void) { std::this_thread::sleep_until(NextRetraceTick(g_nextRetrace)); }

// The performance counter, in milliseconds.
uint32_t Milliseconds(void) {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Whole seconds and the rest apart, so that the product never overflows.
  int64_t ticks = now.QuadPart;
  return static_cast<uint32_t>(ticks / frequency * 1000 + ticks % frequency * 1000 / frequency);
}
// x and y are the client area's; the window's frame is around it. A
// place on none of the screens is left to the system.
void PlaceWindow(bool placed, int x, int y, bool full_screen) {
  if (!g_window) return;
  int width, height;
  ClientUnits(width, height);
  placed = placed && PlaceIsOnAScreen(DesktopRect{x, y, width, height}, Screens());
  g_book.Ask(placed, x, y, full_screen);
  if (!placed) return;
  const RECT frame = FrameAround(x, y, width, height);
  g_showing = true;
  SetWindowPos(g_window, nullptr, frame.left, frame.top, 0, 0,
               SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  g_showing = false;
}

WindowPlacement Placement(bool as_shown) {
  if (!as_shown) NotePlacement();
  return g_book.Placement(as_shown);
}

// The desktop of Windows does not go away under a program.
bool Lost(std::string&) { return false; }

// The primary screen's height, as the system scales it for a program that
// is not DPI-aware.
int ScreenHeight(void) { return GetSystemMetrics(SM_CYSCREEN); }
}  // namespace

const Backend& Win32Backend(void) {
  static const Backend backend = {Start,          Finish,          CreateTheWindow, ShowTheWindow,
                                  DestroyTheWindow, PumpEvents,    ShowConsole,     ShowFrame,
                                  DrawableSize,   WaitRetrace,     CapturePointer,  ShowMessageBox,
                                  Milliseconds,   Lost,            PlaceWindow,     Placement,
                                  ScreenHeight};
  return backend;
}
