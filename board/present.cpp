// The board's frame buffer: two colour buffers and the depth buffer at the
// drawn size, their clear, the change of the size between frames, the swap
// and the showing of the front buffer on the display. It reproduces the
// board's buffers: colour as 0x00RRGGBB or RGB 565 through the board's 4x4
// ordered dither, depth cleared to a value of its 16-bit w format (kept as
// 1/w in a float; see raster.cpp).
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
  t.c32 = f.Drawn16() ? nullptr : f.color32[i].data();
  t.c16 = f.Drawn16() ? f.color16buf[i].data() : nullptr;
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

// The size and samples the configuration asks for: its width by height, or
// the display's size, or the scale's whole multiple of 640x480. The
// samples are fewer where the grid would pass BOARD_MAX_SIZE points a side
// (4x4 samples of a 4K screen would take over a gigabyte): a picture that
// large has the smallest steps anyway.
static void WantedLayout(int& width, int& height, int& samples) {
  const BoardConfig& c = g_boardConfig;
  int scale = std::clamp(c.scale, 1, 4);
  width = 640 * scale, height = 480 * scale;
  int w = 0, h = 0;
  if (c.width > 0 && c.height > 0)
    width = c.width, height = c.height;
  else if (c.followDisplay && DisplayDrawSize(w, h) && w > 0 && h > 0)
    width = w, height = h;
  width = std::clamp(width, 1, BOARD_MAX_SIZE);
  height = std::clamp(height, 1, BOARD_MAX_SIZE);
  samples = std::clamp(c.samples, 1, std::max(1, BOARD_MAX_SIZE / std::max(width, height)));
  samples = std::min(samples, 4);
}

// Lays the buffers out for the wanted size. The front buffer's picture is
// carried over (each new pixel takes the old one under its centre), so that
// the last frame is still there to read or to draw over.
static void LayOutBoardFrame(void) {
  BoardFrame& f = g_boardFrame;
  SettleBoardDepth();  // of the old layout, before its buffers go
  int width, height, samples;
  WantedLayout(width, height, samples);
  std::vector<uint32_t> old32 = std::move(f.color32[f.front]);
  std::vector<uint16_t> old16 = std::move(f.color16buf[f.front]);
  int oldW = f.width, oldH = f.height, oldPitch = f.pitch;
  bool wasDrawn16 = f.Drawn16();
  bool carry = f.open && !(wasDrawn16 ? old16.empty() : old32.empty());
  f.outWidth = width, f.outHeight = height, f.samples = samples;
  f.width = width * samples, f.height = height * samples;
  f.scale = f.width % 640 == 0 && f.width / 640 * 480 == f.height ? f.width / 640 : 0;
  f.pitch = f.width + BOARD_ROW_PAD;
  size_t n = (size_t)f.pitch * f.height;
  for (int i = 0; i < 2; i++) {
    f.color32[i].assign(f.Drawn16() ? 0 : n, 0u);
    f.color16buf[i].assign(f.Drawn16() ? n : 0, (uint16_t)0);
  }
  f.depth.assign(n, 0.0f);
  f.shown.assign(f.Drawn16() || samples > 1 ? (size_t)width * height : 0, 0u);
  if (carry && wasDrawn16 == f.Drawn16())
    for (int y = 0; y < f.height; y++) {
      size_t from = (size_t)((2 * y + 1) * (int64_t)oldH / (2 * f.height)) * oldPitch;
      for (int x = 0; x < f.width; x++) {
        size_t at = from + (size_t)((2 * x + 1) * (int64_t)oldW / (2 * f.width));
        size_t to = (size_t)y * f.pitch + x;
        if (f.Drawn16())
          f.color16buf[f.front][to] = old16[at];
        else
          f.color32[f.front][to] = old32[at];
      }
    }
  // Every cell is drawn anew, and the first frame is shown whole.
  ForgetDrawnCells();
  s_shownCells.clear();
}

void OpenBoardFrame(void) {
  BoardFrame& f = g_boardFrame;
  if (f.open) CloseBoardFrame();
  BuildDitherTables();
  f.color16 = g_boardConfig.color16;
  f.front = 0;
  LayOutBoardFrame();
  f.open = f.everOpened = true;
  f.drawing = false;
  StartBoardThreads(g_boardConfig.threads);
  DisplayOpen(f.outWidth, f.outHeight);
}

void BeginBoardDrawing(void) {
  BoardFrame& f = g_boardFrame;
  if (f.drawing) return;
  f.drawing = true;
  int width, height, samples;
  WantedLayout(width, height, samples);
  if (width == f.outWidth && height == f.outHeight && samples == f.samples) return;
  FlushBoardQueue();  // empty at the start of a frame, but for drawing with the board closed
  LayOutBoardFrame();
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
      if (i * cw >= f.width) continue;  // an empty cell past the right edge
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

// The changed rectangles in shown pixels: each takes every pixel that one
// of its samples lies in.
static void RectsToShownPixels(void) {
  int n = g_boardFrame.samples;
  if (n == 1) return;
  for (DisplayRect& r : s_changedRects) {
    int x1 = (r.x + r.w + n - 1) / n, y1 = (r.y + r.h + n - 1) / n;
    r.x /= n, r.y /= n;
    r.w = x1 - r.x, r.h = y1 - r.y;
  }
}

// Rows of the shown picture, a share of the threads' work each.
static const int kResolveRows = 16;

static void ResolveChangedRows(size_t item) {
  BoardFrame& f = g_boardFrame;
  int y0 = (int)item * kResolveRows, y1 = std::min(f.outHeight, y0 + kResolveRows);
  for (const DisplayRect& r : s_changedRects) {
    int from = std::max(y0, r.y), to = std::min(y1, r.y + r.h);
    if (from < to)
      ResolveBoardRows(f.front, r.x, r.x + r.w, from, to, f.shown.data(), (size_t)f.outWidth);
  }
}

// Shows the front buffer, top row first.
static void PresentFront(bool vsync) {
  BoardFrame& f = g_boardFrame;
  bool whole = s_shownCells.empty();  // the first frame at this size
  ListChangedRects();
  const DisplayRect* rects = whole ? nullptr : s_changedRects.data();
  int count = whole ? 0 : (int)s_changedRects.size();
  if (f.shown.empty()) {
    const uint32_t* buf = f.color32[f.front].data();
    DisplayPresent(buf + (size_t)(f.height - 1) * f.pitch, f.width, f.height, -(ptrdiff_t)f.pitch,
                   vsync, rects, count);
    return;
  }
  // Outside the changed rectangles the front buffer holds what was shown
  // last, and the shown picture its resolve already.
  RectsToShownPixels();
  ShareOutBoardItems((size_t)(f.outHeight + kResolveRows - 1) / kResolveRows, ResolveChangedRows);
  DisplayPresent(f.shown.data(), f.outWidth, f.outHeight, f.outWidth, vsync, rects, count);
}

void SwapBoardBuffers(int swap_interval) {
  FlushBoardQueue();
  g_boardFrame.front ^= 1;
  g_boardFrame.drawing = false;
  PresentFront(swap_interval > 0);
}

bool BoardReadFront(std::vector<uint32_t>& pixels, int& width, int& height) {
  BoardFrame& f = g_boardFrame;
  if (!f.everOpened) return false;
  FlushBoardQueue();
  width = f.outWidth;
  height = f.outHeight;
  pixels.resize((size_t)width * height);
  ResolveBoardRows(f.front, 0, width, 0, height, pixels.data(), (size_t)width);
  return true;
}

void BoardSetDrawnSize(int width, int height) {
  g_boardConfig.width = std::max(0, width);
  g_boardConfig.height = std::max(0, height);
}

void BoardDrawnSize(int& width, int& height) {
  int samples;
  WantedLayout(width, height, samples);
}
