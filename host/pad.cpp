/*
 * Button and axis changes gather in one shared state that PadRead copies out, while PadAdjustAxis
 * touches no state and only computes the value to queue.
 */
#include "host/pad.h"

#include <algorithm>
#include <cmath>

#include "host/host.h"

namespace {
PadState g_state{};
}  // namespace

long PadAdjustAxis(int axis, long value) {
  const PlatformConfig& config = g_platformConfig;
  const double travel = std::clamp<double>(value, -kPadFullTravel, kPadFullTravel);
  const double dead = config.pad_dead_zone * kPadFullTravel;
  // With a dead zone of 0.2, a value at 0.6 of full travel gives (0.6 - 0.2) / 0.8 = 0.5, so
  // output rises from 0 without a jump.
  const double beyond = std::max(std::fabs(travel) - dead, 0.0) / (kPadFullTravel - dead);
  double adjusted = std::copysign(beyond * kPadFullTravel, travel);
  if (axis == kPadLeftX || axis == kPadLeftY) adjusted *= config.pad_speed;
  return std::lround(std::clamp<double>(adjusted, -kPadMostValue, kPadMostValue));
}

bool PadQueueButton(int button, bool down) {
  if (button < 0 || button >= kPadButtons) return false;
  const unsigned bit = 1u << button;
  if (static_cast<bool>(g_state.down & bit) == down) return false;
  if (down) {
    g_state.down |= bit;
    g_state.pressed |= bit;
  } else {
    g_state.down &= ~bit;
    g_state.released |= bit;
  }
  return true;
}

bool PadQueueAxis(int axis, long value) {
  if (axis < 0 || axis >= kPadAxes || value == g_state.axis[axis]) return false;
  g_state.axis[axis] = value;
  return true;
}

PadState PadRead(void) {
  PadState state = g_state;
  // Only the edges are cleared: held buttons and axes last into the next read.
  g_state.pressed = g_state.released = 0;
  return state;
}

void PadReset(void) { g_state = PadState{}; }
