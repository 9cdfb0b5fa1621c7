// The steady clock of the Windows build: the performance counter.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include "host/backend.h"

int64_t BackendMilliseconds(void) {
  static const int64_t frequency = [] {
    LARGE_INTEGER f;
    QueryPerformanceFrequency(&f);
    return static_cast<int64_t>(f.QuadPart);
  }();
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  // Whole seconds and the rest apart, so that the product never overflows.
  int64_t ticks = now.QuadPart;
  return ticks / frequency * 1000 + ticks % frequency * 1000 / frequency;
}
