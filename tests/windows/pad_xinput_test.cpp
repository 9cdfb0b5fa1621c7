// The gamepad through XInput with a stand-in of the system's library: a
// table of the pad's states, one a poll, into the pad events the window
// layer takes and the demo lines they become. They are the lines the Linux
// build writes for the same pad through SDL (tests/window/pad_window_test.cpp):
// its y axes point down, XInput's up.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/win32/pad_xinput.h"
#include "tests/windows/demo_lines.h"

namespace {

struct PadAt {
  bool connected;
  XINPUT_GAMEPAD pad;
};

// The stand-in's pad: at user 1 (the first place with a pad is the game's).
std::vector<PadAt> g_states;
size_t g_poll = 0;
DWORD WINAPI StandInGetState(DWORD user, XINPUT_STATE* state) {
  const PadAt& now = g_states[std::min(g_poll, g_states.size() - 1)];
  if (user != 1 || !now.connected) return ERROR_DEVICE_NOT_CONNECTED;
  state->dwPacketNumber = static_cast<DWORD>(g_poll);
  state->Gamepad = now.pad;
  return ERROR_SUCCESS;
}

std::vector<InputEvent> g_events;

XINPUT_GAMEPAD Pad(WORD buttons, SHORT lx = 0, SHORT ly = 0, SHORT rx = 0, SHORT ry = 0) {
  XINPUT_GAMEPAD pad = {};
  pad.wButtons = buttons;
  pad.sThumbLX = lx;
  pad.sThumbLY = ly;
  pad.sThumbRX = rx;
  pad.sThumbRY = ry;
  return pad;
}

struct Step {
  PadAt state;
  std::vector<std::string> lines;  // what this poll adds to the demo
};

TEST(XInputPad, StatesBecomeTheLinuxBuildsPadEventsAndDemoLines) {
  const std::vector<Step> steps = {
      {{false, Pad(0)}, {}},
      // Plugged in with Start held: what it holds is told at once.
      {{true, Pad(XINPUT_GAMEPAD_START)}, {"0 pad button down Start"}},
      {{true, Pad(0)}, {"0 pad button up Start"}},
      // Every button the game has, in the order of its names.
      {{true, Pad(XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_B | XINPUT_GAMEPAD_X | XINPUT_GAMEPAD_Y |
                  XINPUT_GAMEPAD_BACK | XINPUT_GAMEPAD_LEFT_SHOULDER |
                  XINPUT_GAMEPAD_RIGHT_SHOULDER)},
       {"0 pad button down A", "0 pad button down B", "0 pad button down X",
        "0 pad button down Y", "0 pad button down Back", "0 pad button down LeftShoulder",
        "0 pad button down RightShoulder"}},
      // The cross, the thumb buttons and the guide are not the game's.
      {{true, Pad(XINPUT_GAMEPAD_DPAD_UP | XINPUT_GAMEPAD_LEFT_THUMB)},
       {"0 pad button up A", "0 pad button up B", "0 pad button up X", "0 pad button up Y",
        "0 pad button up Back", "0 pad button up LeftShoulder",
        "0 pad button up RightShoulder"}},
      // Full travel right and up: up is the game's negative y. XInput's
      // bottom (-32768) is the game's full travel down.
      {{true, Pad(0, 32767, 32767)}, {"0 pad axis LeftX 32767", "0 pad axis LeftY -32767"}},
      {{true, Pad(0, -32768, -32768, 32767, -32768)},
       {"0 pad axis LeftX -32767", "0 pad axis LeftY 32767", "0 pad axis RightX 32767",
        "0 pad axis RightY 32767"}},
      // Inside the dead zone (a fifth of the travel) is the middle; beyond
      // it the rest is spread over the whole travel.
      {{true, Pad(0, 3000, -6000, 16384, 0)},
       {"0 pad axis LeftX 0", "0 pad axis LeftY 0", "0 pad axis RightX 12288",
        "0 pad axis RightY 0"}},
      // A pad that goes lets go of what it held.
      {{true, Pad(XINPUT_GAMEPAD_B, 0, 0, 16384, 0)}, {"0 pad button down B"}},
      {{false, Pad(0)}, {"0 pad button up B", "0 pad axis RightX 0"}},
  };
  ForgetThePad();
  UseXInputGetState(StandInGetState);
  g_states.clear();
  for (const Step& step : steps) g_states.push_back(step.state);
  for (g_poll = 0; g_poll < steps.size(); g_poll++) {
    g_events.clear();
    // A search at each poll: the clock moves a second each time.
    PollXInputPads(1000 * (g_poll + 1), g_events);
    EXPECT_EQ(DemoLinesOf(g_events), steps[g_poll].lines) << "poll " << g_poll;
  }
  UseXInputGetState(nullptr);
}

TEST(XInputPad, PlacesWithoutAPadAreLookedAtOnceASecond) {
  static int calls;
  calls = 0;
  UseXInputGetState([](DWORD, XINPUT_STATE*) -> DWORD {
    calls++;
    return ERROR_DEVICE_NOT_CONNECTED;
  });
  std::vector<InputEvent> ignored;
  PollXInputPads(5000, ignored);
  EXPECT_EQ(calls, XUSER_MAX_COUNT);
  PollXInputPads(5999, ignored);
  EXPECT_EQ(calls, XUSER_MAX_COUNT);
  PollXInputPads(6000, ignored);
  EXPECT_EQ(calls, 2 * XUSER_MAX_COUNT);
  UseXInputGetState(nullptr);
}

TEST(XInputPad, WithoutXInputThereIsNoPad) {
  UseXInputGetState(nullptr);
  std::vector<InputEvent> events;
  PollXInputPads(1000, events);
  EXPECT_TRUE(events.empty());
}

}  // namespace
