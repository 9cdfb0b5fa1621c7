// The runtime's clock and calendar, ours so that a run can be scripted and
// replayed: milliseconds since start (virtual with --frame-ms) and the
// calendar time that seeds the random generator.
#pragma once
#include <cstdint>

namespace qrt {
long clock(void);       // milliseconds since the program started
long time(void);        // calendar time, seconds
void SetVirtualClock(long step_ms);  // each reading after the first advances by step_ms; the first is 0
}  // namespace qrt
