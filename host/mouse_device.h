// Our buffered mouse layer: the part of the input library's interface that
// the mouse reader (input/mouse.cpp) uses, with its published names. The
// device keeps a buffer of events; the window layer feeds it from the
// system's relative mouse motion and buttons, the scripted input feeds it
// headless (host/mouse_device.cpp).
#pragma once
#include <cstdint>

#include "host/window_api.h"

// A result code: 32 bits, negative for a failure.
typedef int32_t HRESULT;
#define DIRECTINPUT_VERSION 0x0300
#define DI_OK ((HRESULT)0)
#define DI_BUFFEROVERFLOW ((HRESULT)1)
#define DI_NOEFFECT ((HRESULT)1)
#define DIERR_INPUTLOST ((HRESULT)0x8007001EU)
#define DIERR_INVALIDPARAM ((HRESULT)0x80070057U)
#define DIERR_NOTACQUIRED ((HRESULT)0x8007000CU)
#define DIERR_GENERIC ((HRESULT)0x80004005U)
#define DIERR_ACQUIRED ((HRESULT)0x800700AAU)
#define DIERR_NOTBUFFERED ((HRESULT)0x80040207U)
#define DIERR_OTHERAPPHASPRIO ((HRESULT)0x80070005U)
#define DIERR_NOAGGREGATION ((HRESULT)0x80040110U)
#define DIERR_DEVICENOTREG ((HRESULT)0x80040154U)
#define DIERR_OLDDIRECTINPUTVERSION ((HRESULT)0x8007047EU)
#define FAILED(hr) ((HRESULT)(hr) < 0)
#define SUCCEEDED(hr) ((HRESULT)(hr) >= 0)

#define DISCL_EXCLUSIVE 0x00000001
#define DISCL_NONEXCLUSIVE 0x00000002
#define DISCL_FOREGROUND 0x00000004
#define DISCL_BACKGROUND 0x00000008
#define DIPH_DEVICE 0
#define DIDF_RELAXIS 0x00000002

// Offsets of the standard mouse data format's fields.
#define DIMOFS_X 0
#define DIMOFS_Y 4
#define DIMOFS_Z 8
#define DIMOFS_BUTTON0 12
#define DIMOFS_BUTTON1 13
#define DIMOFS_BUTTON2 14
#define DIMOFS_BUTTON3 15

struct GUID {
  uint32_t Data1;
  uint16_t Data2, Data3;
  uint8_t Data4[8];
};
extern const GUID GUID_SysMouse;

struct DIDATAFORMAT {
  DWORD dwSize, dwObjSize, dwFlags, dwDataSize, dwNumObjs;
};
extern const DIDATAFORMAT c_dfDIMouse;

struct DIPROPHEADER {
  DWORD dwSize, dwHeaderSize, dwObj, dwHow;
};
struct DIPROPDWORD {
  DIPROPHEADER diph;
  DWORD dwData;
};
// Property identifiers are small integers cast to a pointer, as published.
typedef const struct DIPROPGUID__* REFGUID_PROP;
#define DIPROP_BUFFERSIZE ((REFGUID_PROP)1)

struct DIDEVICEOBJECTDATA {
  DWORD dwOfs;
  DWORD dwData;
  DWORD dwTimeStamp;
  DWORD dwSequence;
};

struct IDirectInputDeviceA {
  virtual HRESULT SetDataFormat(const DIDATAFORMAT* format) = 0;
  virtual HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) = 0;
  virtual HRESULT SetEventNotification(HANDLE event) = 0;
  virtual HRESULT SetProperty(REFGUID_PROP prop, const DIPROPHEADER* header) = 0;
  virtual HRESULT Acquire() = 0;
  virtual HRESULT Unacquire() = 0;
  // Moves up to *inout_count events out of the buffer (flags 0); on return
  // *inout_count holds the number moved. DI_BUFFEROVERFLOW when events
  // were lost since the last read.
  virtual HRESULT GetDeviceData(DWORD object_size, DIDEVICEOBJECTDATA* data, DWORD* inout_count,
                                DWORD flags) = 0;
  virtual unsigned long Release() = 0;

 protected:
  virtual ~IDirectInputDeviceA() = default;
};

struct IDirectInputA {
  virtual HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** device, void* outer) = 0;
  virtual unsigned long Release() = 0;

 protected:
  virtual ~IDirectInputA() = default;
};

HRESULT DirectInputCreateA(HINSTANCE instance, DWORD version, IDirectInputA** out, void* outer);

// --- Feeding the device (the window layer and the scripted input) ---

// For tests (--mouse-fail): the DIInit step (1 to 7) whose call fails; 0
// for none. Step 5 is the notification's event object (CreateEventA).
extern int g_mouseFailStep;
// One event from the system mouse: an axis motion (DIMOFS_X, DIMOFS_Y,
// DIMOFS_Z with a signed count) or a button (DIMOFS_BUTTONn, 0x80 down, 0
// up). Ignored while the device is not acquired; past the buffer's size the
// surplus is lost and the next read reports DI_BUFFEROVERFLOW. A button
// change lost so is queued again as soon as there is room, so that the
// reader's toggled entries never stay out of step with the buttons.
void DiQueueEvent(DWORD ofs, long data);
// Motion of the system pointer as the window system reports it, often far
// more often than once a frame. The device gathers it and reports it once
// per read, as an X event and a Y event (the non-zero ones), so that a fast
// pointer neither floods the buffer nor leaves the game only the last tiny
// step; a button event first reports the motion gathered before it.
void DiQueueMotion(long dx, long dy);
// The player's mouse settings (g_platformConfig) applied to motion from
// outside before the device takes it: scaled by the sensitivity, y turned
// over when inverted. The window layer does not apply them while a demo
// replays: the demo holds the motion as the device took it. False when the
// motion became less than a count (the rest is carried on to the next).
bool DiAdjustMotion(long& dx, long& dy);
// The window gained (true) or lost (false) the foreground. Losing it loses
// the device (reads answer DIERR_INPUTLOST); regaining it acquires it again
// and first queues the button events that bring each button entry back in
// step with the real buttons (buttons_down: bit n for button n).
void DiSetForeground(bool foreground, unsigned buttons_down);
// Whether the device is acquired now: the window layer captures the pointer
// while it is (and the 3D display is shown).
bool DiIsAcquired(void);
// For tests: the input objects and devices made and not yet released.
int DiLiveObjects(void);

static_assert(sizeof(DIPROPHEADER) == 16 && sizeof(DIPROPDWORD) == 20,
              "the buffer-size property has its published layout");
static_assert(sizeof(DIDEVICEOBJECTDATA) == 16, "one event record is 16 bytes");
