// The board's frame buffer: two colour buffers and the depth buffer at the
// drawn size, their clear, the swap and the showing of the front buffer on
// the display. It reproduces the board's buffers: colour as 0x00RRGGBB or
// RGB 565 through the board's 4x4 ordered dither, depth cleared to a value
// of its 16-bit w format (kept as 1/w in a float; see raster.cpp).
#include <algorithm>
#include <cmath>
#include <cstring>

#include "board/internal.h"
#include "board/display_port.h"

BoardFrame g_boardFrame;
uint8_t g_ditherRB[16][256];
uint8_t g_ditherG[16][256];

// The board's 4x4 ordered dither: a channel of 8 bits goes to n bits as
// floor(c * (2^n - 1) / 255 + (m + 0.5) / 16) with m the matrix entry of the
// pixel, so that a flat colour averages out to its 8-bit value.
// kept: this matrix and rounding; the 16-bit pictures show them.
static void BuildDitherTables(void) {
  static const int kMatrix[16] = {0, 8, 2, 10, 12, 4, 14, 6, 3, 11, 1, 9, 15, 7, 13, 5};
  for (int d = 0; d < 16; d++)
    for (int c = 0; c < 256; c++) {
      int m = 2 * kMatrix[d] + 1;
      g_ditherRB[d][c] = (uint8_t)std::min(31, (c * 31 * 32 + m * 255) / (255 * 32));
      g_ditherG[d][c] = (uint8_t)std::min(63, (c * 63 * 32 + m * 255) / (255 * 32));
    }
}

// The board's 16-bit w format: 4 bits of exponent over 12 of mantissa, w =
// (1 + m/4096) * 2^e; 0xFFFF is beyond every drawn point. The depth buffer
// holds 1/w as a float, far more precise than those 16 bits.
// kept: 0xFFFF is farther than its w, so the game's clear hides nothing.
float DepthKeyOfClear(FxU16 depth) {
  if (depth == 0xFFFF) return 0.0f;
  double w = (1.0 + (depth & 0xFFF) / 4096.0) * std::ldexp(1.0, depth >> 12);
  return (float)(1.0 / w);
}

BoardTarget BoardTargetOf(int i) {
  BoardFrame& f = g_boardFrame;
  BoardTarget t;
  t.c32 = f.color16 ? nullptr : f.color32[i].data();
  t.c16 = f.color16 ? f.color16buf[i].data() : nullptr;
  t.depth = f.depth.data();
  t.width = f.width;
  t.pitch = f.pitch;
  t.height = f.height;
  return t;
}

// 32-bit words p[0..n-1] set to value.
static void FillWords(void* p, size_t n, uint32_t value) {
  if (g_boardUseAvx2)
    FillBoardAvx2(p, n, value);
  else
    std::fill((uint32_t*)p, (uint32_t*)p + n, value);
}

void ClearBoardRows(const BoardTarget& t, uint32_t rgb, float key, bool colour, bool depth,
                    int y0, int y1) {
  int x0 = std::max(t.clipX0, 0), x1 = std::min(t.clipX1, t.width);
  if (x0 >= x1 || y0 >= y1) return;
  // Whole rows are one fill, their padding with them.
  bool whole = x0 == 0 && x1 == t.width;
  size_t w = (size_t)t.pitch, n = whole ? (size_t)(y1 - y0) * w : (size_t)(x1 - x0);
  int rows = whole ? 1 : y1 - y0;
  uint32_t keyBits;
  std::memcpy(&keyBits, &key, sizeof keyBits);
  for (int i = 0; i < rows; i++) {
    size_t at = (size_t)(y0 + i) * w + x0;
    if (colour && t.c32) FillWords(t.c32 + at, n, rgb);
    if (depth) FillWords(t.depth + at, n, keyBits);
  }
  if (colour && t.c16) {
    int r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
    for (int y = y0; y < y1; y++) {
      uint16_t pattern[4];
      for (int x = 0; x < 4; x++) pattern[x] = DitherTo565(r, g, b, x, y);
      uint16_t* row = t.c16 + y * w;
      for (int x = x0; x < x1; x++) row[x] = pattern[x & 3];
    }
  }
}

// Per cell, the hash of the commands whose drawing was presented last (0:
// not known), and the rectangles of the front buffer that can differ from
// the frame presented before.
static std::vector<uint64_t> s_shownCells;
static std::vector<DisplayRect> s_changedRects;

void OpenBoardFrame(void) {
  BoardFrame& f = g_boardFrame;
  if (f.open) CloseBoardFrame();
  BuildDitherTables();
  f.scale = std::clamp(g_boardConfig.scale, 1, 4);
  f.color16 = g_boardConfig.color16;
  f.width = 640 * f.scale;
  f.height = 480 * f.scale;
  f.pitch = f.width + BOARD_ROW_PAD;
  size_t n = (size_t)f.pitch * f.height;
  for (int i = 0; i < 2; i++) {
    f.color32[i].assign(f.color16 ? 0 : n, 0u);
    f.color16buf[i].assign(f.color16 ? n : 0, (uint16_t)0);
  }
  f.depth.assign(n, 0.0f);
  f.shown.assign(f.color16 ? (size_t)f.width * f.height : 0, 0u);
  f.front = 0;
  f.open = f.everOpened = true;
  ForgetDrawnCells();
  s_shownCells.clear();
  StartBoardThreads(g_boardConfig.threads);
  DisplayOpen(f.width, f.height);
}

void CloseBoardFrame(void) {
  BoardFrame& f = g_boardFrame;
  if (!f.open) return;
  FlushBoardQueue();
  StopBoardThreads();
  DisplayClose();
  f.open = false;
}

// The cells that changed since the last presentation, as rectangles from
// the top left: a run of cells side by side in a band is one rectangle.
static void ListChangedRects(void) {
  BoardFrame& f = g_boardFrame;
  int bands = BoardBandCount(), cw = BoardCellWidth();
  s_shownCells.resize((size_t)bands * BOARD_BAND_CELLS, 0);
  s_changedRects.clear();
  for (int b = 0; b < bands; b++) {
    int y0 = b * BOARD_BAND_ROWS, y1 = std::min(f.height, y0 + BOARD_BAND_ROWS);
    size_t first = s_changedRects.size();
    for (int i = 0; i < BOARD_BAND_CELLS; i++) {
      uint64_t h = DrawnCellHash(f.front, b, i);
      uint64_t& shown = s_shownCells[(size_t)b * BOARD_BAND_CELLS + i];
      bool changed = h == 0 || h != shown;
      shown = h;
      if (!changed) continue;
      DisplayRect r{i * cw, f.height - y1, std::min(cw, f.width - i * cw), y1 - y0};
      if (s_changedRects.size() > first) {
        DisplayRect& last = s_changedRects.back();
        if (last.x + last.w == r.x) {
          last.w += r.w;
          continue;
        }
      }
      s_changedRects.push_back(r);
    }
    // A run of cells straight above one of the band below makes it taller
    // (fewer, larger updates of the window).
    size_t end = s_changedRects.size(), kept = first;
    for (size_t k = first; k < end; k++) {
      DisplayRect r = s_changedRects[k];
      bool merged = false;
      for (size_t j = 0; j < first && !merged; j++) {
        DisplayRect& under = s_changedRects[j];
        if (under.x == r.x && under.w == r.w && under.y == r.y + r.h) {
          under.y = r.y, under.h += r.h;
          merged = true;
        }
      }
      if (!merged) s_changedRects[kept++] = r;
    }
    s_changedRects.resize(kept);
  }
}

// Shows the front buffer, top row first.
static void PresentFront(bool vsync) {
  BoardFrame& f = g_boardFrame;
  ListChangedRects();
  if (!f.color16) {
    const uint32_t* buf = f.color32[f.front].data();
    DisplayPresent(buf + (size_t)(f.height - 1) * f.pitch, f.width, f.height, -(ptrdiff_t)f.pitch,
                   vsync, s_changedRects.data(), (int)s_changedRects.size());
    return;
  }
  // Outside the changed rectangles the front buffer holds what was shown
  // last, and the shown picture its expansion already.
  const uint16_t* src = f.color16buf[f.front].data();
  for (const DisplayRect& r : s_changedRects)
    for (int y = r.y; y < r.y + r.h; y++) {
      const uint16_t* row = src + (size_t)(f.height - 1 - y) * f.pitch;
      uint32_t* out = f.shown.data() + (size_t)y * f.width;
      for (int x = r.x; x < r.x + r.w; x++) out[x] = Expand565(row[x]);
    }
  DisplayPresent(f.shown.data(), f.width, f.height, f.width, vsync, s_changedRects.data(),
                 (int)s_changedRects.size());
}

void SwapBoardBuffers(int swap_interval) {
  FlushBoardQueue();
  g_boardFrame.front ^= 1;
  PresentFront(swap_interval > 0);
}

bool BoardReadFront(std::vector<uint32_t>& pixels, int& width, int& height) {
  BoardFrame& f = g_boardFrame;
  if (!f.everOpened) return false;
  FlushBoardQueue();
  width = f.width;
  height = f.height;
  pixels.resize((size_t)width * height);
  for (int y = 0; y < height; y++) {
    size_t src = (size_t)(height - 1 - y) * f.pitch, dst = (size_t)y * width;
    for (int x = 0; x < width; x++)
      pixels[dst + x] = f.color16 ? Expand565(f.color16buf[f.front][src + x])
                                  : f.color32[f.front][src + x];
  }
  return true;
}
