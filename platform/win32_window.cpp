// Placeholder window layer: one window in memory, a message queue, no drawing.
#include <cstdio>
#include <deque>

#include "platform/display.h"
#include "platform/platform.h"
#include "platform/win32.h"

// Window calls run the one registered window procedure directly, before they return, while the
// queue carries only the quit message added by PostQuitMessage. RegisterClassExA has to come
// first, because until a procedure is set, creating, showing or destroying a window notifies
// nobody. Text output and message boxes go to the console streams.
PlatformConfig g_platformConfig;

namespace {
WNDPROC g_proc = nullptr;
std::deque<MSG> g_queue;
HWND const kWindow = reinterpret_cast<HWND>(1);
}  // namespace

WORD RegisterClassExA(const WNDCLASSEX* wc) {
  g_proc = wc->lpfnWndProc;
  return 1;
}
HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR, DWORD, int, int, int, int, HWND, void*, HINSTANCE,
                     void*) {
  if (g_proc) g_proc(kWindow, WM_CREATE, 0, 0);
  return kWindow;
}
BOOL ShowWindow(HWND hwnd, int) {
  // The size is packed with the height in the high word and the width in the low one: 480 and 640
  // give 0x01E00280.
  if (g_proc) g_proc(hwnd, WM_SIZE, 0, (480 << 16) | 640);
  return TRUE;
}
BOOL UpdateWindow(HWND) { return TRUE; }
BOOL DestroyWindow(HWND hwnd) {
  if (g_proc) g_proc(hwnd, WM_DESTROY, 0, 0);
  return TRUE;
}
HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return nullptr; }
BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT) {
  // An empty queue returns at once and leaves *msg untouched.
  if (g_queue.empty()) return FALSE;
  *msg = g_queue.front();
  g_queue.pop_front();
  return TRUE;
}
BOOL TranslateMessage(const MSG*) { return TRUE; }
LRESULT DispatchMessageA(const MSG* msg) {
  return g_proc ? g_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}
void PostQuitMessage(int code) {
  // The exit code travels in wParam, where a message loop finds it on WM_QUIT.
  g_queue.push_back(MSG{kWindow, WM_QUIT, static_cast<WPARAM>(code), 0, 0, {0, 0}});
}
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM, LPARAM) {
  // DestroyWindow calls the window procedure again with WM_DESTROY before this returns, so the
  // procedure is re-entered while still handling WM_CLOSE.
  if (msg == WM_CLOSE) DestroyWindow(hwnd);
  return 0;
}
HDC GetDC(HWND) { return reinterpret_cast<HDC>(1); }
int ReleaseDC(HWND, HDC) { return 1; }
HGDIOBJ GetStockObject(int) { return nullptr; }
HGDIOBJ SelectObject(HDC, HGDIOBJ) { return nullptr; }
BOOL GetTextMetricsA(HDC, TEXTMETRIC* tm) {
  *tm = TEXTMETRIC{16, 13, 3, 0, 0, 8, 8};
  return TRUE;
}
BOOL TextOutA(HDC, int, int, LPCSTR text, int length) {
  // The precision stops printing after length characters, so text needs no terminator.
  std::printf("%.*s\n", length, text);
  return TRUE;
}
BOOL ScrollWindow(HWND, int, int, const RECT*, const RECT*) { return TRUE; }
BOOL ValidateRect(HWND, const RECT*) { return TRUE; }
int MessageBoxA(HWND, LPCSTR text, LPCSTR, UINT) {
  std::fprintf(stderr, "%s\n", text);
  return 1;
}
HANDLE CreateEventA(void*, BOOL, BOOL, LPCSTR) { return reinterpret_cast<HANDLE>(1); }
BOOL CloseHandle(HANDLE) { return TRUE; }

void DisplayOpen(int, int) {}
void DisplayClose(void) {}
void DisplayPresent(const uint32_t*, int, int, ptrdiff_t, bool) {}
void DisplaySetActive(bool) {}
