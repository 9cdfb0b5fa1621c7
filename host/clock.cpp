#include "host/clock.h"

#include <chrono>
#include <ctime>

#include "events/tape.h"

namespace {
long g_step = -1;
long g_virtual = 0;
bool g_first = true;
const auto g_start = std::chrono::steady_clock::now();

// The clock of this run: virtual with a step, else the steady clock.
long ReadRunClock(void) {
  if (g_step >= 0) {
    if (g_first) {
      g_first = false;
      return 0;
    }
    g_virtual += g_step;
    return g_virtual;
  }
  return static_cast<long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                               std::chrono::steady_clock::now() - g_start)
                               .count());
}
}  // namespace

namespace qrt {
// A demo being replayed has every reading of its recorded run; a run being
// recorded writes each of its own.
long clock(void) {
  long ms = 0;
  if (!InputTape().ReplayReading(ms)) ms = ReadRunClock();
  InputTape().RecordReading(ms);
  return ms;
}
long time(void) { return static_cast<long>(std::time(nullptr)); }
void SetVirtualClock(long step_ms) {
  g_step = step_ms;
  g_virtual = 0;
  g_first = true;
}
}  // namespace qrt
