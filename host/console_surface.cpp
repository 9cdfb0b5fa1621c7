// The console: the window's client area as a surface of pixels, white,
// on which text is drawn black in a fixed-pitch font. It keeps only pixels;
// the game keeps no text. Headless the surface lives in memory alike.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/console_font.h"
#include "host/host.h"
#include "host/window_api.h"
#include "host/window_layer.h"

namespace {
const uint32_t kWhite = 0x00FFFFFF;

bool g_fontOpen = false;
ConsoleFontMetrics g_metrics = {};
std::vector<uint32_t> g_pixels;
int g_width = 0, g_height = 0;
bool g_dirty = true;
ConsoleState g_state = {};

HDC const kConsoleDc = reinterpret_cast<HDC>(1);
int g_stockFixedFont;  // the one font object the layer hands out

// The text cell (16 pixels, no leading, without a font); the font's line
// skip beyond the cell is the leading. All of the font's sizes times
// g_scale.
int g_cellHeight = 16;
int g_externalLeading = 0;
int g_scale = 1;

// A run drawn g_scale times its size.
void ScaleRun(std::vector<uint32_t>& run, int& run_w, int& run_h) {
  if (g_scale == 1) return;
  static std::vector<uint32_t> scaled;
  scaled.resize(static_cast<size_t>(run_w) * run_h * g_scale * g_scale);
  const int w = run_w * g_scale;
  for (int y = 0; y < run_h * g_scale; y++)
    for (int x = 0; x < w; x++)
      scaled[static_cast<size_t>(y) * w + x] = run[static_cast<size_t>(y / g_scale) * run_w + x / g_scale];
  run.swap(scaled);
  run_w = w;
  run_h *= g_scale;
}

// Draws a run of pixels with its top left at (x, y), clipped to the surface.
void BlitRun(const std::vector<uint32_t>& run, int run_w, int run_h, int x, int y) {
  if (g_width <= 0) return;  // a window of no width shows nothing
  for (int row = 0; row < run_h; row++) {
    int sy = y + row;
    if (sy < 0 || sy >= g_height) continue;
    uint32_t* dst = &g_pixels[static_cast<size_t>(sy) * g_width];
    for (int col = 0; col < run_w; col++) {
      int sx = x + col;
      if (sx < 0 || sx >= g_width) continue;
      dst[sx] = run[static_cast<size_t>(row) * run_w + col];
    }
  }
}
}  // namespace

bool ConsoleLoadFont(std::string& error) {
  if (g_fontOpen) return true;
  if (!OpenConsoleFont(g_metrics, error)) return false;
  g_fontOpen = true;
  ConsoleSetScale(g_scale);
  return true;
}

void ConsoleSetScale(int scale) {
  g_scale = std::clamp(scale, 1, 8);
  if (!g_fontOpen) return;
  const int cell = std::max(g_metrics.cell_height, 1);
  g_cellHeight = cell * g_scale;
  g_externalLeading = std::max(g_metrics.line_skip - cell, 0) * g_scale;
}

int ConsoleScaleFor(int screen_height) { return std::max(1, screen_height / 1080); }

void ConsoleClear(int width, int height) {
  g_pixels.clear();
  g_width = g_height = 0;
  g_state = ConsoleState{};
  ConsoleResize(width, height);
}

void ConsoleResize(int width, int height) {
  width = std::max(width, 0);
  height = std::max(height, 0);
  if (width == g_width && height == g_height) return;
  // The latest lines are at the bottom: keep the bottom of the old pixels,
  // moved by whole lines so that they stay on the new line grid.
  std::vector<uint32_t> old;
  old.swap(g_pixels);
  int old_width = g_width, old_height = g_height;
  g_pixels.assign(static_cast<size_t>(width) * height, kWhite);
  g_width = width;
  g_height = height;
  int line = g_cellHeight + g_externalLeading;
  int shift = (height / line - old_height / line) * line;
  // A window of no width (or one that had none) keeps no pixels.
  const int kept_width = std::min(width, old_width);
  for (int y = 0; kept_width > 0 && y < old_height; y++) {
    int ny = y + shift;
    if (ny < 0 || ny >= height) continue;
    std::memcpy(&g_pixels[static_cast<size_t>(ny) * width], &old[static_cast<size_t>(y) * old_width],
                sizeof(uint32_t) * kept_width);
  }
  g_state.width = width;
  g_state.height = height;
  g_dirty = true;
}

const uint32_t* ConsolePixels(int& width, int& height) {
  width = g_width;
  height = g_height;
  return g_pixels.data();
}

bool ConsoleTakeDirty(void) {
  bool dirty = g_dirty;
  g_dirty = false;
  return dirty;
}

ConsoleState ConsoleQuery(void) { return g_state; }

unsigned ConsolePixel(int x, int y) {
  if (x < 0 || y < 0 || x >= g_width || y >= g_height) return kWhite;
  return g_pixels[static_cast<size_t>(y) * g_width + x];
}

HDC GetDC(HWND) { return kConsoleDc; }
int ReleaseDC(HWND, HDC) { return 1; }
HGDIOBJ GetStockObject(int object) {
  return object == SYSTEM_FIXED_FONT ? &g_stockFixedFont : nullptr;
}
HGDIOBJ SelectObject(HDC, HGDIOBJ) { return &g_stockFixedFont; }

BOOL GetTextMetricsA(HDC, TEXTMETRIC* tm) {
  if (!g_fontOpen) return FALSE;
  tm->tmHeight = g_cellHeight;
  tm->tmAscent = g_metrics.ascent * g_scale;
  tm->tmDescent = g_metrics.descent * g_scale;
  tm->tmInternalLeading = 0;
  tm->tmExternalLeading = g_externalLeading;
  tm->tmAveCharWidth = g_metrics.advance * g_scale;
  tm->tmMaxCharWidth = g_metrics.advance * g_scale;
  return TRUE;
}

BOOL TextOutA(HDC, int x, int y, LPCSTR text, int length) {
  if (!g_fontOpen || !text || length < 0) return FALSE;
  g_state.last_text_x = x;
  g_state.last_text_y = y;
  g_state.text_outs++;
  if (length == 0) return TRUE;
  static std::vector<uint32_t> run;
  int run_w = 0, run_h = 0;
  if (!DrawConsoleText(std::string(text, static_cast<size_t>(length)), run, run_w, run_h))
    return FALSE;
  ScaleRun(run, run_w, run_h);
  BlitRun(run, run_w, run_h, x, y);
  g_dirty = true;
  return TRUE;
}

BOOL ScrollWindow(HWND, int dx, int dy, const RECT* scroll, const RECT* clip) {
  // The console only ever scrolls vertically, inside one rectangle.
  RECT r = scroll ? *scroll : RECT{0, 0, g_width, g_height};
  if (clip) {
    r.left = std::max(r.left, clip->left);
    r.top = std::max(r.top, clip->top);
    r.right = std::min(r.right, clip->right);
    r.bottom = std::min(r.bottom, clip->bottom);
  }
  r.left = std::max(r.left, 0L);
  r.top = std::max(r.top, 0L);
  r.right = std::min(r.right, static_cast<long>(g_width));
  r.bottom = std::min(r.bottom, static_cast<long>(g_height));
  if (dx != 0 || r.right <= r.left || r.bottom <= r.top) return TRUE;
  int top = static_cast<int>(r.top), bottom = static_cast<int>(r.bottom);
  size_t row_bytes = sizeof(uint32_t) * static_cast<size_t>(r.right - r.left);
  auto row = [&](int y) { return &g_pixels[static_cast<size_t>(y) * g_width + r.left]; };
  if (dy < 0) {
    for (int y = top; y - dy < bottom; y++) std::memmove(row(y), row(y - dy), row_bytes);
    for (int y = std::max(bottom + dy, top); y < bottom; y++) std::fill_n(row(y), r.right - r.left, kWhite);
  } else if (dy > 0) {
    for (int y = bottom - 1; y - dy >= top; y--) std::memmove(row(y), row(y - dy), row_bytes);
    for (int y = top; y < std::min(top + dy, bottom); y++) std::fill_n(row(y), r.right - r.left, kWhite);
  }
  g_dirty = true;
  return TRUE;
}

BOOL ValidateRect(HWND, const RECT*) { return TRUE; }
