// Our window and message layer: the part of the desktop window system's
// interface that the game shell uses, with its published names and message
// and key codes. It is backed by the back-end chosen at start-up
// (host/host_start.cpp): a window through SDL2 (host/sdl/) or the Windows
// API itself (host/win32/), the browser's page (host/web/), or memory when
// headless (host/headless/).
#pragma once
#include <cstdint>
#include <string>

#include "events/key_codes.h"  // the virtual-key codes VK_*

typedef struct HWND__* HWND;
typedef struct HINSTANCE__* HINSTANCE;
typedef struct HDC__* HDC;
typedef struct HICON__* HICON;
typedef struct HCURSOR__* HCURSOR;
typedef struct HBRUSH__* HBRUSH;
typedef void* HGDIOBJ;
typedef void* HANDLE;
typedef unsigned int UINT;
typedef uintptr_t WPARAM;
typedef intptr_t LPARAM;
typedef intptr_t LRESULT;
typedef int BOOL;
typedef unsigned short WORD;
typedef uint32_t DWORD;  // 32 bits, so that the device records have their published sizes
typedef const char* LPCSTR;
#define TRUE 1
#define FALSE 0

typedef LRESULT (*WNDPROC)(HWND, UINT, WPARAM, LPARAM);

struct RECT {
  long left, top, right, bottom;
};
struct POINT {
  long x, y;
};
struct MSG {
  HWND hwnd;
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
  DWORD time;
  POINT pt;
};
struct TEXTMETRIC {
  long tmHeight, tmAscent, tmDescent, tmInternalLeading, tmExternalLeading;
  long tmAveCharWidth, tmMaxCharWidth;
};
struct WNDCLASSEX {
  UINT cbSize;
  UINT style;
  WNDPROC lpfnWndProc;
  int cbClsExtra;
  int cbWndExtra;
  HINSTANCE hInstance;
  HICON hIcon;
  HCURSOR hCursor;
  HBRUSH hbrBackground;
  LPCSTR lpszMenuName;
  LPCSTR lpszClassName;
  HICON hIconSm;
};

#define LOWORD(l) ((WORD)((uintptr_t)(l) & 0xffff))
#define HIWORD(l) ((WORD)(((uintptr_t)(l) >> 16) & 0xffff))

// Messages.
#define WM_CREATE 0x0001
#define WM_DESTROY 0x0002
#define WM_MOVE 0x0003
#define WM_SIZE 0x0005
#define WM_ACTIVATE 0x0006
#define WM_SETFOCUS 0x0007
#define WM_KILLFOCUS 0x0008
#define WM_PAINT 0x000F
#define WM_CLOSE 0x0010
#define WM_QUIT 0x0012
// The layer's own message, in the range the system leaves to programs:
// the game is to pause (the window lost the focus while it played).
#define WM_APP 0x8000
#define WM_APP_PAUSE WM_APP
#define WM_APP_HOME (WM_APP + 1)
#define WM_KEYDOWN 0x0100
#define WM_KEYUP 0x0101
#define WM_CHAR 0x0102
#define WM_SYSKEYDOWN 0x0104
#define WM_SYSKEYUP 0x0105

// Class styles, window styles, show commands, stock objects, message box.
#define CS_VREDRAW 0x0001
#define CS_HREDRAW 0x0002
#define WS_OVERLAPPEDWINDOW 0x00CF0000L
#define CW_USEDEFAULT ((int)0x80000000)
#define SW_SHOWNORMAL 1
#define WHITE_BRUSH 0
#define SYSTEM_FIXED_FONT 16
#define IDI_APPLICATION ((LPCSTR)32512)
#define IDC_ARROW ((LPCSTR)32512)
#define MB_OK 0x00000000L
#define MB_ICONEXCLAMATION 0x00000030L
#define PM_REMOVE 0x0001
#define WA_INACTIVE 0
#define WA_ACTIVE 1

// Window class and window.
WORD RegisterClassExA(const WNDCLASSEX* wc);
HWND CreateWindowExA(DWORD ex_style, LPCSTR class_name, LPCSTR window_name, DWORD style, int x,
                     int y, int width, int height, HWND parent, void* menu, HINSTANCE instance,
                     void* param);
BOOL ShowWindow(HWND hwnd, int cmd_show);
BOOL UpdateWindow(HWND hwnd);
BOOL DestroyWindow(HWND hwnd);
HICON LoadIconA(HINSTANCE instance, LPCSTR name);
HCURSOR LoadCursorA(HINSTANCE instance, LPCSTR name);

// Messages: PeekMessageA takes at most one message per call.
BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove);
BOOL TranslateMessage(const MSG* msg);
LRESULT DispatchMessageA(const MSG* msg);
void PostQuitMessage(int exit_code);
LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam);

// Drawing on the window (the text console).
HDC GetDC(HWND hwnd);
int ReleaseDC(HWND hwnd, HDC hdc);
HGDIOBJ GetStockObject(int object);
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ object);
BOOL GetTextMetricsA(HDC hdc, TEXTMETRIC* tm);
BOOL TextOutA(HDC hdc, int x, int y, LPCSTR text, int length);
BOOL ScrollWindow(HWND hwnd, int dx, int dy, const RECT* scroll, const RECT* clip);
BOOL ValidateRect(HWND hwnd, const RECT* rect);
int MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT type);

// Kernel objects.
HANDLE CreateEventA(void* security, BOOL manual_reset, BOOL initial_state, LPCSTR name);
BOOL CloseHandle(HANDLE handle);
