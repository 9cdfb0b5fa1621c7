// The game's pixels (0x00RRGGBB) as the browser's canvases take them:
// RGBA bytes, opaque.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// The rectangle of columns x to x + w and rows y to y + h of a picture
// `width` pixels wide, rows `pitch` apart (bottom-up when negative), into
// the same place of `out`, a picture of `width` pixels a row, top row first.
inline void ToRgbaRect(const uint32_t* top_row, int width, ptrdiff_t pitch, int x, int y, int w,
                       int h, uint32_t* out) {
  for (int row = y; row < y + h; row++) {
    const uint32_t* src = top_row + row * pitch;
    uint32_t* dst = out + static_cast<size_t>(row) * width;
    for (int column = x; column < x + w; column++) {
      uint32_t c = src[column];  // little-endian: R in the lowest byte
      dst[column] = 0xFF000000u | (c & 0xFF) << 16 | (c & 0xFF00) | (c >> 16 & 0xFF);
    }
  }
}

// width by height pixels, rows `pitch` apart (bottom-up when negative),
// into `out` top row first.
inline void ToRgba(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                   std::vector<uint32_t>& out) {
  out.resize(static_cast<size_t>(width) * height);
  ToRgbaRect(top_row, width, pitch, 0, 0, width, height, out.data());
}
