#include "host/win32/pad_xinput.h"

#include <algorithm>
#include <cstdio>

namespace {
XInputGetStateCall g_getState = nullptr;
int g_user = -1;             // the place of the game's pad, -1 for none
XINPUT_GAMEPAD g_last = {};  // what the game was told of it
bool g_searched = false;
unsigned long long g_lastSearch = 0;

const WORD kButtonBits[kPadButtons] = {
    XINPUT_GAMEPAD_A,    XINPUT_GAMEPAD_B,     XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,    XINPUT_GAMEPAD_BACK,  XINPUT_GAMEPAD_START,
    XINPUT_GAMEPAD_LEFT_SHOULDER, XINPUT_GAMEPAD_RIGHT_SHOULDER};

// The stick's axes as the game's: XInput's y is up, the game's down (as
// SDL gives it), and the top of XInput's travel stays within the game's.
long AxisValue(const XINPUT_GAMEPAD& pad, int axis) {
  switch (axis) {
    case kPadLeftX: return pad.sThumbLX;
    case kPadLeftY: return std::min(-static_cast<long>(pad.sThumbLY), kPadFullTravel);
    case kPadRightX: return pad.sThumbRX;
    default: return std::min(-static_cast<long>(pad.sThumbRY), kPadFullTravel);
  }
}

// Every button and axis that differs between `was` and `now`; the
// triggers and the pad's cross are not the game's.
void PutChanges(const XINPUT_GAMEPAD& was, const XINPUT_GAMEPAD& now,
                std::vector<InputEvent>& events) {
  for (int button = 0; button < kPadButtons; button++) {
    const bool down = now.wButtons & kButtonBits[button];
    if (down == static_cast<bool>(was.wButtons & kButtonBits[button])) continue;
    events.push_back({.kind = EventKind::kPadButton, .code = button, .down = down});
  }
  for (int axis = 0; axis < kPadAxes; axis++) {
    const long value = AxisValue(now, axis);
    if (value == AxisValue(was, axis)) continue;
    events.push_back({.kind = EventKind::kPadAxis, .code = axis, .x = value});
  }
}

// The first place with a pad, or -1.
int FindPad(XINPUT_STATE& state) {
  for (DWORD user = 0; user < XUSER_MAX_COUNT; user++) {
    state = XINPUT_STATE{};
    if (g_getState(user, &state) == ERROR_SUCCESS) return static_cast<int>(user);
  }
  return -1;
}
}  // namespace

void StartXInputPads(void) {
  if (g_getState) return;
  for (const char* name : {"xinput1_4.dll", "xinput9_1_0.dll"}) {
    HMODULE library = LoadLibraryA(name);
    if (!library) continue;
    g_getState = reinterpret_cast<XInputGetStateCall>(
        reinterpret_cast<void*>(GetProcAddress(library, "XInputGetState")));
    if (g_getState) return;
    FreeLibrary(library);
  }
  std::fprintf(stderr, "quibbletronix: no gamepads: XInput is missing (xinput1_4.dll, xinput9_1_0.dll)\n");
}

void PollXInputPads(unsigned long long now_ms, std::vector<InputEvent>& events) {
  if (!g_getState) return;
  XINPUT_STATE state = {};
  if (g_user >= 0) {
    if (g_getState(static_cast<DWORD>(g_user), &state) == ERROR_SUCCESS) {
      PutChanges(g_last, state.Gamepad, events);
      g_last = state.Gamepad;
      return;
    }
    // Gone: nothing stays held by it, and the next pad there is looked for now.
    PutChanges(g_last, XINPUT_GAMEPAD{}, events);
    g_user = -1;
    g_last = XINPUT_GAMEPAD{};
    g_searched = false;
  }
  if (g_searched && now_ms - g_lastSearch < 1000) return;
  g_searched = true;
  g_lastSearch = now_ms;
  g_user = FindPad(state);
  if (g_user < 0) return;
  PutChanges(XINPUT_GAMEPAD{}, state.Gamepad, events);
  g_last = state.Gamepad;
}

void UseXInputGetState(XInputGetStateCall call) {
  g_getState = call;
  g_user = -1;
  g_last = XINPUT_GAMEPAD{};
  g_searched = false;
}
