// A stand-in of the system's xinput1_4.dll for the Wine tests: one pad at
// the first place, working through a table of states, the next one at
// each call that reads it (so that the game sees each state once, however
// its frames fall), the last one held. Other places have no pad.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#include <xinput.h>

namespace {
struct PadAt {
  WORD buttons;
  SHORT lx, ly;
};
// The same states as tests/wine/wine_pad_test.cpp expects.
const PadAt kStates[] = {
    {0, 0, 0},
    {XINPUT_GAMEPAD_START, 0, 0},   // play
    {0, 0, 0},
    {0, 32767, 0},                  // the paddle to the right
    {0, 32767, 0}, {0, 32767, 0}, {0, 32767, 0}, {0, 32767, 0}, {0, 32767, 0},
    {0, 0, -32768},                 // and down
    {0, 0, -32768}, {0, 0, -32768}, {0, 0, -32768},
    {XINPUT_GAMEPAD_A, 0, 0},
    {0, 0, 0},
};
LONG g_calls = 0;
}  // namespace

extern "C" __declspec(dllexport) DWORD WINAPI XInputGetState(DWORD user, XINPUT_STATE* state) {
  if (user != 0 || !state) return ERROR_DEVICE_NOT_CONNECTED;
  const LONG call = InterlockedIncrement(&g_calls) - 1;
  const LONG last = sizeof kStates / sizeof kStates[0] - 1;
  const PadAt& now = kStates[call < last ? call : last];
  ZeroMemory(state, sizeof *state);
  state->dwPacketNumber = static_cast<DWORD>(call);
  state->Gamepad.wButtons = now.buttons;
  state->Gamepad.sThumbLX = now.lx;
  state->Gamepad.sThumbLY = now.ly;
  return ERROR_SUCCESS;
}
