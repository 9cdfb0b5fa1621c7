// The program window: its class and procedure, the key-state table and the
// scrolling text console on its client area.
#pragma once
#include "host/window_api.h"
#include "records/game_state.h"  // the key table and the console it keeps

HWND StartWindow(HINSTANCE hInstance, int iCmdShow);
LRESULT DemoWindowProc(HWND hwnd, UINT iMsg, WPARAM wParam, LPARAM lParam);
