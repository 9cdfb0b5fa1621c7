#include "input/pad.h"

#include "host/host.h"
#include "host/pad.h"
#include "records/game_state.h"

float PadDx, PadDy, PadCamDx, PadCamDy;

namespace {
// Full travel of the left stick moves the paddle this far a frame (the
// arena is 128 wide); of the right stick, the camera as this many mouse
// counts a frame would.
constexpr float kPaddleStep = 4.0f;
constexpr float kCameraCounts = 8.0f;

// The keys a shoulder button holds, and whether the pad holds them now.
struct HeldKey {
  int button, vk;
  bool held;
};
HeldKey g_heldKeys[] = {{kPadLeftShoulder, VK_HOME, false}, {kPadRightShoulder, VK_END, false}};

float Travel(long value) { return static_cast<float>(value) / kPadFullTravel; }
}  // namespace

void ReadPad(void) {
  const PadState pad = PadRead();
  PadDx = Travel(pad.axis[kPadLeftX]) * kPaddleStep;
  PadDy = Travel(pad.axis[kPadLeftY]) * kPaddleStep;
  PadCamDx = Travel(pad.axis[kPadRightX]) * kCameraCounts;
  PadCamDy = Travel(pad.axis[kPadRightY]) * kCameraCounts;

  const struct {
    int button, vk;
  } presses[] = {{kPadStart, 'P'}, {kPadA, 'C'}, {kPadY, 'R'}, {kPadB, 'S'}};
  for (const auto& press : presses) {
    if (pad.pressed & (1u << press.button)) keys[press.vk] = 1;
  }
  if (pad.pressed & (1u << kPadBack)) keys[DisplayShowsFrames() ? int{'O'} : int{'U'}] = 1;
  // A press and release within one frame still holds the key for a frame.
  for (HeldKey& key : g_heldKeys) {
    const unsigned bit = 1u << key.button;
    const bool held = (pad.down & bit) || (pad.pressed & bit);
    if (held) keys[key.vk] = 1;
    if (!held && key.held) keys[key.vk] = 0;
    key.held = held;
  }
}
