// The fuzzer's 8-bit coverage counters of the whole program, one region
// that the linker bounds. This file is compiled without coverage: its own
// would declare the same bounds in the compiler's way, and the two would
// not be the same symbols.
#include "tests/fuzz/coverage_counters.h"

extern "C" uint8_t __start___sancov_cntrs[] __attribute__((weak));
extern "C" uint8_t __stop___sancov_cntrs[] __attribute__((weak));

uint8_t* CoverageCounters(size_t& count) {
  count = static_cast<size_t>(__stop___sancov_cntrs - __start___sancov_cntrs);
  return __start___sancov_cntrs;
}
