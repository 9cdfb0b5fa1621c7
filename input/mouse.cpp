// Placeholder.
#include "input/mouse.h"
IDirectInputA* g_pdi;
IDirectInputDeviceA* g_pMouse;
HANDLE g_hevtMouse;
int DIInit(HWND) { return 0; }
int MouseRead(HWND) { return 0; }
void UpdateCursorPosition(int, int) {}
void DITerm(void) {}
