// Placeholder mouse device: every call fails.
#include "platform/dinput.h"

// Creation hands back a null interface with DIERR_GENERIC, queued events and focus changes are
// dropped, and the mouse is never reported as acquired.
const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const DIDATAFORMAT c_dfDIMouse = {24, 16, DIDF_RELAXIS, 16, 7};
int g_mouseFailStep = 0;

HRESULT DirectInputCreateA(HINSTANCE, DWORD, IDirectInputA** out, void*) {
  *out = nullptr;
  return DIERR_GENERIC;
}
void DiQueueEvent(DWORD, long) {}
void DiSetForeground(bool, unsigned) {}
bool DiIsAcquired(void) { return false; }
