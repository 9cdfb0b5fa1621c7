// Our buffered mouse device. The window layer (or the scripted input)
// feeds it axis motion and button changes; the game drains the buffer once
// a frame. The device is exclusive to the
// foreground window: losing the foreground loses it, regaining it
// acquires it again.
#include "host/mouse_device.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

#include "events/grammar.h"
#include "events/motion_sum.h"
#include "host/host.h"


const GUID GUID_SysMouse = {0x6F1D2B60, 0xD5A0, 0x11CF, {0xBF, 0xC7, 0x44, 0x45, 0x53, 0x54, 0x00, 0x00}};
const DIDATAFORMAT c_dfDIMouse = {24, 16, DIDF_RELAXIS, 16, 7};
int g_mouseFailStep = 0;

namespace {

constexpr DWORD kMaxBufferSize = 1024;
constexpr int kButtonCount = 4;

int g_liveObjects = 0;        // made and not yet released
bool g_foreground = true;     // whether our window has the foreground
unsigned g_realButtons = 0;   // bit n: the real button n is down

DWORD MillisecondsNow() {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<DWORD>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                std::chrono::steady_clock::now() - start)
                                .count());
}

bool IsButton(DWORD ofs) { return ofs >= DIMOFS_BUTTON0 && ofs <= DIMOFS_BUTTON3; }

double g_motionRest[2] = {};  // the parts of a count the sensitivity left over, x and y

// The part of a count that a factor leaves is carried to the next motion,
// so that a slow pointer is slowed, not stopped. Within the bound of the
// lines, so that what a demo holds reads back.
long AdjustAxis(long d, int axis) {
  const PlatformConfig& config = g_platformConfig;
  if (axis == 1 && config.mouse_invert_y) d = -d;
  if (config.mouse_sensitivity == 1) return d;
  const double exact = d * config.mouse_sensitivity + g_motionRest[axis];
  const double whole = std::trunc(exact);
  g_motionRest[axis] = exact - whole;
  return static_cast<long>(std::clamp<double>(whole, -kMaxMotion, kMaxMotion));
}

class SysMouse;
SysMouse* g_device = nullptr;  // the one system mouse that is fed

class SysMouse final : public IDirectInputDeviceA {
 public:
  SysMouse() {
    g_liveObjects++;
    g_device = this;
  }

  HRESULT SetDataFormat(const DIDATAFORMAT* format) override {
    if (g_mouseFailStep == 3) return DIERR_GENERIC;
    if (acquired_) return DIERR_ACQUIRED;
    if (!format || std::memcmp(format, &c_dfDIMouse, sizeof c_dfDIMouse) != 0)
      return DIERR_INVALIDPARAM;
    format_set_ = true;
    return DI_OK;
  }

  HRESULT SetCooperativeLevel(HWND hwnd, DWORD flags) override {
    if (g_mouseFailStep == 4) return DIERR_GENERIC;
    const bool one_sharing = !(flags & DISCL_EXCLUSIVE) != !(flags & DISCL_NONEXCLUSIVE);
    const bool one_scope = !(flags & DISCL_FOREGROUND) != !(flags & DISCL_BACKGROUND);
    if (!one_sharing || !one_scope || !hwnd) return DIERR_INVALIDPARAM;
    cooperation_ = flags;
    return DI_OK;
  }

  HRESULT SetEventNotification(HANDLE event) override {
    if (g_mouseFailStep == 6) return DIERR_GENERIC;
    if (acquired_) return DIERR_ACQUIRED;
    event_ = event;  // nothing waits on it: the game polls once a frame
    return DI_OK;
  }

  HRESULT SetProperty(REFGUID_PROP prop, const DIPROPHEADER* header) override {
    if (g_mouseFailStep == 7) return DIERR_GENERIC;
    if (prop != DIPROP_BUFFERSIZE || !header || header->dwSize != sizeof(DIPROPDWORD) ||
        header->dwHeaderSize != sizeof(DIPROPHEADER) || header->dwHow != DIPH_DEVICE ||
        header->dwObj != 0)
      return DIERR_INVALIDPARAM;
    if (acquired_) return DIERR_ACQUIRED;
    DWORD size = reinterpret_cast<const DIPROPDWORD*>(header)->dwData;
    buffer_size_ = size < kMaxBufferSize ? size : kMaxBufferSize;
    Flush();
    return DI_OK;
  }

  // An acquisition asked for while another window has the foreground fails
  // now and takes effect when ours comes back.
  HRESULT Acquire() override {
    if (!format_set_ || !cooperation_) return DIERR_INVALIDPARAM;
    wants_acquired_ = true;
    if (acquired_) return DI_NOEFFECT;
    if ((cooperation_ & DISCL_FOREGROUND) && !g_foreground) return DIERR_OTHERAPPHASPRIO;
    acquired_ = true;
    lost_ = false;
    SyncButtons();
    return DI_OK;
  }

  HRESULT Unacquire() override {
    wants_acquired_ = false;
    lost_ = false;
    if (!acquired_) return DI_NOEFFECT;
    acquired_ = false;
    Flush();
    return DI_OK;
  }

  HRESULT GetDeviceData(DWORD object_size, DIDEVICEOBJECTDATA* data, DWORD* inout_count,
                        DWORD flags) override {
    if (!inout_count || object_size != sizeof(DIDEVICEOBJECTDATA) || flags != 0)
      return DIERR_INVALIDPARAM;
    if (!acquired_) return lost_ ? DIERR_INPUTLOST : DIERR_NOTACQUIRED;
    if (buffer_size_ == 0) return DIERR_NOTBUFFERED;
    ReportGatheredMotion();
    SyncButtons();
    DWORD moved = 0;
    while (moved < *inout_count && count_ > 0) {
      const DIDEVICEOBJECTDATA& event = buffer_[head_];
      if (IsButton(event.dwOfs)) delivered_buttons_ ^= 1u << (event.dwOfs - DIMOFS_BUTTON0);
      if (data) data[moved] = event;
      head_ = (head_ + 1) % kMaxBufferSize;
      count_--;
      moved++;
    }
    *inout_count = moved;
    const bool overflowed = overflowed_;
    overflowed_ = false;
    return overflowed ? DI_BUFFEROVERFLOW : DI_OK;
  }

  unsigned long Release() override {
    delete this;
    return 0;
  }

  // Motion and buttons from the system mouse, only while acquired.
  void Feed(DWORD ofs, long value) {
    if (!acquired_) return;
    ReportGatheredMotion();
    SyncButtons();
    if (!IsButton(ofs)) Push(ofs, static_cast<DWORD>(value));
  }

  void Gather(long dx, long dy) {
    if (acquired_) gathered_.Add(dx, dy);
  }

  void LoseForeground() {
    if (!acquired_) return;
    acquired_ = false;
    lost_ = true;
    Flush();
  }

  void RegainForeground() {
    if (wants_acquired_ && !acquired_) Acquire();
  }

  bool IsAcquiredExclusively() const { return acquired_ && (cooperation_ & DISCL_EXCLUSIVE); }

 private:
  ~SysMouse() override {
    g_liveObjects--;
    if (g_device == this) g_device = nullptr;
  }

  // The reader toggles a button's entry on each of its events, so a button
  // event lost (to a full buffer, or while the window was away) would leave
  // the entry out of step for good. Before anything else goes in, the
  // events that bring every button back in step with the real one do.
  void SyncButtons() {
    for (int n = 0; n < kButtonCount; n++) {
      const unsigned bit = 1u << n;
      if ((queued_buttons_ & bit) != (g_realButtons & bit))
        Push(DIMOFS_BUTTON0 + n, (g_realButtons & bit) ? 0x80 : 0);
    }
  }

  void ReportGatheredMotion() {
    if (gathered_.x != 0) Push(DIMOFS_X, static_cast<DWORD>(MotionSum::Reported(gathered_.x)));
    if (gathered_.y != 0) Push(DIMOFS_Y, static_cast<DWORD>(MotionSum::Reported(gathered_.y)));
    gathered_ = MotionSum();
  }

  // Past the buffer's size the surplus is lost and the next read says so.
  void Push(DWORD ofs, DWORD value) {
    if (count_ >= buffer_size_) {
      overflowed_ = true;
      return;
    }
    DIDEVICEOBJECTDATA& event = buffer_[(head_ + count_) % kMaxBufferSize];
    event.dwOfs = ofs;
    event.dwData = value;
    event.dwTimeStamp = MillisecondsNow();
    event.dwSequence = ++sequence_;
    count_++;
    if (IsButton(ofs)) queued_buttons_ ^= 1u << (ofs - DIMOFS_BUTTON0);
  }

  void Flush() {
    head_ = 0;
    count_ = 0;
    overflowed_ = false;
    queued_buttons_ = delivered_buttons_;
    gathered_ = MotionSum();
  }

  bool format_set_ = false;
  DWORD cooperation_ = 0;
  HANDLE event_ = nullptr;
  bool wants_acquired_ = false;
  bool acquired_ = false;
  bool lost_ = false;
  DIDEVICEOBJECTDATA buffer_[kMaxBufferSize] = {};
  DWORD buffer_size_ = 0;  // no buffering until the property is set
  DWORD head_ = 0, count_ = 0;
  bool overflowed_ = false;
  DWORD sequence_ = 0;
  MotionSum gathered_;  // pointer motion not yet reported
  unsigned delivered_buttons_ = 0;  // the button states the reader has been given
  unsigned queued_buttons_ = 0;     // the same once the buffer is drained
};

class DirectInput final : public IDirectInputA {
 public:
  DirectInput() { g_liveObjects++; }

  HRESULT CreateDevice(const GUID& guid, IDirectInputDeviceA** device, void* outer) override {
    if (!device) return DIERR_INVALIDPARAM;
    *device = nullptr;
    if (g_mouseFailStep == 2) return DIERR_GENERIC;
    if (outer) return DIERR_NOAGGREGATION;
    if (std::memcmp(&guid, &GUID_SysMouse, sizeof guid) != 0) return DIERR_DEVICENOTREG;
    g_motionRest[0] = g_motionRest[1] = 0;
    *device = new SysMouse();
    return DI_OK;
  }

  unsigned long Release() override {
    delete this;
    return 0;
  }

 private:
  ~DirectInput() override { g_liveObjects--; }
};

}  // namespace

HRESULT DirectInputCreateA(HINSTANCE, DWORD version, IDirectInputA** out, void* outer) {
  if (!out) return DIERR_INVALIDPARAM;
  *out = nullptr;
  if (g_mouseFailStep == 1) return DIERR_GENERIC;
  if (outer) return DIERR_NOAGGREGATION;
  if (version > DIRECTINPUT_VERSION) return DIERR_OLDDIRECTINPUTVERSION;
  *out = new DirectInput();
  return DI_OK;
}

bool DiAdjustMotion(long& dx, long& dy) {
  const bool moved = dx != 0 || dy != 0;
  dx = AdjustAxis(dx, 0);
  dy = AdjustAxis(dy, 1);
  return !moved || dx != 0 || dy != 0;
}

void DiQueueEvent(DWORD ofs, long data) {
  if (IsButton(ofs)) {
    const unsigned bit = 1u << (ofs - DIMOFS_BUTTON0);
    g_realButtons = (data & 0x80) ? (g_realButtons | bit) : (g_realButtons & ~bit);
  }
  if (g_device) g_device->Feed(ofs, data);
}

void DiQueueMotion(long dx, long dy) {
  if (g_device) g_device->Gather(dx, dy);
}

void DiSetForeground(bool foreground, unsigned buttons_down) {
  g_foreground = foreground;
  if (!foreground) {
    if (g_device) g_device->LoseForeground();
    return;
  }
  g_realButtons = buttons_down & ((1u << kButtonCount) - 1);
  if (g_device) g_device->RegainForeground();
}

bool DiIsAcquired(void) { return g_device && g_device->IsAcquiredExclusively(); }

int DiLiveObjects(void) { return g_liveObjects; }

// The event object of the device's notification: the mouse's set-up is the
// only user of kernel events, and its step 5 can be made to fail here.
HANDLE CreateEventA(void*, BOOL, BOOL, LPCSTR) {
  if (g_mouseFailStep == 5) return nullptr;
  static int event;  // nothing waits on it: any distinct non-null handle will do
  return &event;
}
BOOL CloseHandle(HANDLE handle) { return handle ? TRUE : FALSE; }
