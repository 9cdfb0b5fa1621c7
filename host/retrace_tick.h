// The window's 60 Hz pace, which every back-end keeps: the passes of the
// frame loop are shown a tick apart, whatever the screen's own rate.
#pragma once
#include <chrono>

using RetraceClock = std::chrono::steady_clock;

// The tick to wait for after the one at `next`, which it becomes. A pass
// more than a tick late starts the count anew rather than hurrying to catch
// up.
inline RetraceClock::time_point NextRetraceTick(RetraceClock::time_point& next) {
  constexpr auto kPeriod = std::chrono::nanoseconds(1'000'000'000 / 60);
  const auto now = RetraceClock::now();
  if (now > next + kPeriod) next = now;
  next += kPeriod;
  return next;
}
