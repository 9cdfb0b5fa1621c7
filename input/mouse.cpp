// The system mouse through the input library: buffered (16 events),
// exclusive to the foreground window, polled once a frame.
#include "input/mouse.h"

#include <cstdio>

#include "records/game_state.h"

IDirectInputA* g_pdi = nullptr;
IDirectInputDeviceA* g_pMouse = nullptr;
HANDLE g_hevtMouse = nullptr;

// One console line naming the step that failed; the objects already made
// stay for DITerm.
static int ReportMouseFailure(const char* step) {
  std::snprintf(MyS, sizeof MyS, "%s", step);
  Print(MyS);
  return 0;
}

int DIInit(HWND hwnd) {
  if (FAILED(DirectInputCreateA(g_hinst, DIRECTINPUT_VERSION, &g_pdi, nullptr)))
    return ReportMouseFailure("DirectInputCreate");
  if (FAILED(g_pdi->CreateDevice(GUID_SysMouse, &g_pMouse, nullptr)))
    return ReportMouseFailure("CreateDevice(SysMouse)");
  if (FAILED(g_pMouse->SetDataFormat(&c_dfDIMouse))) return ReportMouseFailure("SetDataFormat");
  if (FAILED(g_pMouse->SetCooperativeLevel(hwnd, DISCL_EXCLUSIVE | DISCL_FOREGROUND)))
    return ReportMouseFailure("SetCooperativeLevel");
  g_hevtMouse = CreateEventA(nullptr, FALSE, FALSE, nullptr);  // auto-reset, not signalled
  if (!g_hevtMouse) return ReportMouseFailure("CreateEvent");
  if (FAILED(g_pMouse->SetEventNotification(g_hevtMouse)))
    return ReportMouseFailure("SetEventNotification");

  DIPROPDWORD dipdw;
  dipdw.diph.dwSize = sizeof(DIPROPDWORD);
  dipdw.diph.dwHeaderSize = sizeof(DIPROPHEADER);
  dipdw.diph.dwObj = 0;
  dipdw.diph.dwHow = DIPH_DEVICE;
  dipdw.dwData = 16;
  if (FAILED(g_pMouse->SetProperty(DIPROP_BUFFERSIZE, &dipdw.diph)))
    return ReportMouseFailure("Set Buffer Size");

  // Without the foreground this fails now; the device is acquired as soon
  // as the window has it.
  g_pMouse->Acquire();
  return 1;
}

// kept: a button event toggles its entry whatever its data says (a press
// and a release each send one). The wheel and the fourth button are ignored.
int MouseRead(HWND) {
  for (;;) {
    if (!g_pMouse) return 0;
    DIDEVICEOBJECTDATA od;
    DWORD count = 1;
    HRESULT hr = g_pMouse->GetDeviceData(sizeof(DIDEVICEOBJECTDATA), &od, &count, 0);
    if (hr == DIERR_INPUTLOST || FAILED(hr)) return 0;
    if (count == 0) return 0;  // the buffer is empty
    switch (od.dwOfs) {
      case DIMOFS_X:
        UpdateCursorPosition(static_cast<int>(od.dwData), 0);
        break;
      case DIMOFS_Y:
        UpdateCursorPosition(0, static_cast<int>(od.dwData));
        break;
      case DIMOFS_BUTTON0:
        keys[VK_LBUTTON] = 1 - keys[VK_LBUTTON];
        break;
      case DIMOFS_BUTTON1:
        keys[VK_RBUTTON] = 1 - keys[VK_RBUTTON];
        break;
      case DIMOFS_BUTTON2:
        keys[VK_MBUTTON] = 1 - keys[VK_MBUTTON];
        break;
      default:
        break;
    }
  }
}

// kept: assigned, not added; with several motion events of one axis in a
// frame the frame sees the last non-zero one.
void UpdateCursorPosition(int dx, int dy) {
  if (dx != 0) GDx = static_cast<float>(dx);
  if (dy != 0) GDy = static_cast<float>(dy);
}

// The device is not unacquired first: releasing it ends the acquisition.
void DITerm(void) {
  if (g_pdi) {
    g_pdi->Release();
    g_pdi = nullptr;
  }
  if (g_pMouse) {
    g_pMouse->Release();
    g_pMouse = nullptr;
  }
  if (g_hevtMouse) {
    CloseHandle(g_hevtMouse);
    g_hevtMouse = nullptr;
  }
}
