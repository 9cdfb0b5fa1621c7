// Placeholder console: lines go to standard output.
#include "shell/winstuff.h"

#include <cstdio>

char szAppName[14] = "Quibbletronix";
HWND mainhwnd;
HINSTANCE g_hinst;
int keys[256];
int cxChar, cyChar;
RECT rect;

HWND StartWindow(HINSTANCE, int) { return nullptr; }
LRESULT DemoWindowProc(HWND, UINT, WPARAM, LPARAM) { return 0; }
int Print(const char* mytext) {
  std::printf("%s\n", mytext);
  return 1;
}
