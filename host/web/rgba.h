// The game's pixels (0x00RRGGBB) as the browser's canvases take them:
// RGBA bytes, opaque.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// width by height pixels, rows `pitch` apart (bottom-up when negative),
// into `out` top row first.
inline void ToRgba(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                   std::vector<uint32_t>& out) {
  out.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; y++) {
    const uint32_t* src = top_row + y * pitch;
    uint32_t* dst = &out[static_cast<size_t>(y) * width];
    for (int x = 0; x < width; x++) {
      uint32_t c = src[x];  // little-endian: R in the lowest byte
      dst[x] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
  }
}
