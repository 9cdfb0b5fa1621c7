// The fuzzer's coverage counters, for a child process to hand back.
#pragma once
#include <cstddef>
#include <cstdint>

// The counters of every instrumented part of the program, and how many.
uint8_t* CoverageCounters(size_t& count);
