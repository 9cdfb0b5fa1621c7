// The program window: its class and procedure, the key-state table and the
// scrolling text console drawn on its client area.
#include "shell/winstuff.h"

#include <cstdio>
#include <cstring>

#include "board/glide.h"
#include "host/overlay.h"
#include "shell/3dstart.h"
#include "shell/controls.h"

// Creates the main window, tracks its state from messages, and writes console text at the bottom
// of its client area. StartWindow registers DemoWindowProc, which measures the font, keeps the
// client rectangle current and marks held keys. Print scrolls and places text from those shared
// measurements, so the window has to be created first.
char szAppName[14] = "Quibbletronix";
HWND mainhwnd;
HINSTANCE g_hinst;
int keys[256];
int cxChar, cyChar;
RECT rect;

// Scratch for font measuring and text output.
static HDC hdc;
static TEXTMETRIC tm;

HWND StartWindow(HINSTANCE hInstance, int iCmdShow) {
  g_hinst = hInstance;
  WNDCLASSEX wndclass = {};
  wndclass.cbSize = sizeof wndclass;
  wndclass.style = CS_HREDRAW | CS_VREDRAW;
  wndclass.lpfnWndProc = DemoWindowProc;
  wndclass.cbClsExtra = 0;
  wndclass.cbWndExtra = 0;
  wndclass.hInstance = hInstance;
  wndclass.hIcon = LoadIconA(nullptr, IDI_APPLICATION);
  wndclass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
  wndclass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  wndclass.lpszMenuName = nullptr;
  wndclass.lpszClassName = szAppName;
  wndclass.hIconSm = LoadIconA(nullptr, IDI_APPLICATION);
  RegisterClassExA(&wndclass);

  // WM_CREATE is handled inside this call, before mainhwnd is set, so the handler works from its
  // own hwnd.
  HWND hwnd = CreateWindowExA(0, szAppName, szAppName, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                              hInstance, nullptr);
  ShowWindow(hwnd, iCmdShow);
  UpdateWindow(hwnd);
  mainhwnd = hwnd;
  return hwnd;
}

LRESULT DemoWindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam) {
  switch (iMsg) {
    case WM_CREATE:
      hdc = GetDC(hwnd);
      SelectObject(hdc, GetStockObject(SYSTEM_FIXED_FONT));
      GetTextMetricsA(hdc, &tm);
      cxChar = tm.tmAveCharWidth;
      cyChar = tm.tmHeight + tm.tmExternalLeading;
      ReleaseDC(hwnd, hdc);
      return 0;
    case WM_MOVE:
      if (!grSstControl(GR_CONTROL_MOVE)) return 0;
      break;
    case WM_SIZE:
      if (!grSstControl(GR_CONTROL_RESIZE)) return 0;
      rect.left = 0;
      rect.top = 0;
      rect.right = LOWORD(lParam);
      rect.bottom = HIWORD(lParam);
      break;
    case WM_ACTIVATE:
      break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return 0;  // kept: a focus change clears nothing of the key table
    case WM_APP_HOME:
      CameraHomeAsked = 1;  // taken by the frame's camera keys
      return 0;
    case WM_APP_PAUSE:
      // The window lost the focus while the game played: it waits for P.
      if (!Pause) OverlayNotice("paused: the window lost the focus");
      Pause = 1;
      return 0;
    case WM_KEYDOWN:
      keys[wParam & 0xff] = 1;
      return 0;
    case WM_KEYUP:
      keys[wParam & 0xff] = 0;
      return 0;
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
  }
  return DefWindowProcA(hwnd, iMsg, wParam, lParam);
}

int Print(const char* mytext) {
  // Every console line goes to standard output as well, one line each.
  std::printf("%s\n", mytext);
  std::fflush(stdout);

  ScrollWindow(mainhwnd, 0, -cyChar, &rect, &rect);
  hdc = GetDC(mainhwnd);
  // A DC from GetDC may come with the default font, which would not match cxChar and cyChar.
  SelectObject(hdc, GetStockObject(SYSTEM_FIXED_FONT));
  // With a height of 480 and cyChar 16, line is 30 and the text goes at y 448, one row above the
  // last. A zero cyChar gives y 0 instead of a division by zero.
  int line = cyChar > 0 ? rect.bottom / cyChar : 0;
  int result = TextOutA(hdc, 2 * cxChar, (line - 2) * cyChar, mytext,
                        static_cast<int>(std::strlen(mytext)));
  ReleaseDC(mainhwnd, hdc);
  // Cancels the repaint the scroll requested, since no WM_PAINT case here redraws the text.
  ValidateRect(mainhwnd, &rect);
  return result;
}
