// The buffered system mouse.
#pragma once
#include "host/mouse_device.h"

extern IDirectInputA* g_pdi;
extern IDirectInputDeviceA* g_pMouse;
extern HANDLE g_hevtMouse;

int DIInit(HWND hwnd);     // 1 ready, 0 failed
int MouseRead(HWND hwnd);  // drains the events into GDx, GDy and keys
void UpdateCursorPosition(int dx, int dy);
void DITerm(void);
