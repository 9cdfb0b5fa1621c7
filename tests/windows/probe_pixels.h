// The picture the Windows probes draw and the tests look for: every pixel
// different from its neighbours, every channel value from 0 to 255 used.
#pragma once
#include <cstdint>

inline uint32_t ProbePixel(int x, int y) {
  uint32_t r = (uint32_t)(x * 7 + y) & 255, g = (uint32_t)(y * 5 + (x >> 3)) & 255,
           b = (uint32_t)(x ^ (y * 3)) & 255;
  return r << 16 | g << 8 | b;
}
