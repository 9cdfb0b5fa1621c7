// The intervals between the frames shown in the window, on the steady
// clock.
#include "host/frame_pacing.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace {
using Clock = std::chrono::steady_clock;
std::vector<double> g_intervals;  // ms, in the order shown
Clock::time_point g_last{};
bool g_chained = false;
const size_t kStartUp = 60;

// The value at rank ceil(p n) of the sorted values (1-based).
double Rank(const std::vector<double>& sorted, double p) {
  size_t rank = static_cast<size_t>(std::ceil(p * static_cast<double>(sorted.size())));
  return sorted[std::clamp<size_t>(rank, 1, sorted.size()) - 1];
}
}  // namespace

void NoteFrameShown(void) {
  Clock::time_point now = Clock::now();
  if (g_chained)
    g_intervals.push_back(std::chrono::duration<double, std::milli>(now - g_last).count());
  g_last = now;
  g_chained = true;
}

void NoteFrameNotShown(void) { g_chained = false; }

FramePacing PacingOf(std::vector<double>& intervals_ms) {
  FramePacing p;
  p.intervals = static_cast<long>(intervals_ms.size());
  if (intervals_ms.empty()) return p;
  double sum = 0;
  for (double ms : intervals_ms) sum += ms;
  p.rate_fps = sum > 0 ? 1000.0 * static_cast<double>(p.intervals) / sum : 0;
  std::sort(intervals_ms.begin(), intervals_ms.end());
  p.median_ms = Rank(intervals_ms, 0.5);
  p.p99_ms = Rank(intervals_ms, 0.99);
  p.max_ms = intervals_ms.back();
  return p;
}

FramePacing PacingSoFar(void) {
  std::vector<double> after;
  if (g_intervals.size() > kStartUp)
    after.assign(g_intervals.begin() + kStartUp, g_intervals.end());
  return PacingOf(after);
}
