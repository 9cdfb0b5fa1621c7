// Pointer motion gathered into one count a side: the mouse device sums what
// the window system reports between two reads, and the demo writer sums
// the motion of a frame into as few lines as their bound allows. Both sum
// the same way, exactly: however the parts are split over lines, a replay
// gathers the same sum as the run it replays.
#pragma once
#include <algorithm>
#include <cstdint>

struct MotionSum {
  // 64 bits on every build: far more than a frame's lines can hold (a
  // script's 268,435,456 bytes hold some 2^24 lines of a million each).
  long long x = 0, y = 0;

  void Add(long long dx, long long dy) {
    x += dx;
    y += dy;
  }
  bool IsStill() const { return x == 0 && y == 0; }
  // A side's sum as the device reports it: within the 32 bits of its
  // record's data, held at the largest count rather than wrapped, the same
  // on every build.
  static int32_t Reported(long long sum) {
    return static_cast<int32_t>(std::clamp<long long>(sum, -INT32_MAX, INT32_MAX));
  }
};
