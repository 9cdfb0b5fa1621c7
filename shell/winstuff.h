// The program window: its class and procedure, the key-state table and the
// scrolling text console on its client area.
#pragma once
#include "host/win32.h"

extern char szAppName[14];  // "Quibbletronix"
extern HWND mainhwnd;
extern HINSTANCE g_hinst;
extern int keys[256];  // by virtual-key code: 1 down, 0 up
extern int cxChar, cyChar;
extern RECT rect;  // the console area as of the last accepted resize

HWND StartWindow(HINSTANCE hInstance, int iCmdShow);
LRESULT DemoWindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam);
// Appends one line to the console (and to standard output).
int Print(const char* mytext);
