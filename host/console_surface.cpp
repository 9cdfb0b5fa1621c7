// The console: the window's client area as a surface of pixels, white,
// on which text is drawn black in a fixed-pitch font. It keeps only pixels;
// the game keeps no text. Headless the surface lives in memory alike.
#include <SDL_ttf.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/win32.h"
#include "host/window_layer.h"

namespace {
const char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const int kFontPoints = 12;
const uint32_t kWhite = 0x00FFFFFF;

TTF_Font* g_font = nullptr;
std::vector<uint32_t> g_pixels;
int g_width = 0, g_height = 0;
bool g_dirty = true;
ConsoleState g_state = {};

HDC const kConsoleDc = reinterpret_cast<HDC>(1);
int g_stockFixedFont;  // the one font object the layer hands out

// The text cell, measured once the font is loaded (16 pixels, no leading,
// without a font).
int g_cellHeight = 16;
int g_externalLeading = 0;

// The cell is as tall as a run of every printable character is drawn,
// descenders included, so that lines never overlap; the font's line skip
// beyond that is the leading.
void MeasureCell(void) {
  int height = TTF_FontHeight(g_font);
  std::string sample;
  for (char c = ' '; c <= '~'; c++) sample += c;
  int sample_w = 0, sample_h = 0;
  if (TTF_SizeText(g_font, sample.c_str(), &sample_w, &sample_h) == 0) {
    height = std::max(height, sample_h);
  }
  g_cellHeight = std::max(height, 1);
  g_externalLeading = std::max(TTF_FontLineSkip(g_font) - g_cellHeight, 0);
}

// Draws an 8-bit shaded glyph run with its top left at (x, y), clipped to
// the surface.
void BlitShaded(const SDL_Surface* text, int x, int y) {
  const SDL_Palette* palette = text->format->palette;
  for (int row = 0; row < text->h; row++) {
    int sy = y + row;
    if (sy < 0 || sy >= g_height) continue;
    const uint8_t* src = static_cast<const uint8_t*>(text->pixels) + row * text->pitch;
    uint32_t* dst = &g_pixels[static_cast<size_t>(sy) * g_width];
    for (int col = 0; col < text->w; col++) {
      int sx = x + col;
      if (sx < 0 || sx >= g_width) continue;
      const SDL_Color& c = palette->colors[src[col]];
      dst[sx] = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
  }
}
}  // namespace

bool ConsoleLoadFont(std::string& error) {
  if (g_font) return true;
  if (!TTF_WasInit() && TTF_Init() != 0) {
    error = std::string("cannot start the font library: ") + TTF_GetError();
    return false;
  }
  g_font = TTF_OpenFont(kFontPath, kFontPoints);
  if (!g_font) {
    error = std::string("the console font ") + kFontPath +
            " is missing (it comes with the package fonts-dejavu-core)";
    return false;
  }
  MeasureCell();
  return true;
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
  for (int y = 0; y < old_height; y++) {
    int ny = y + shift;
    if (ny < 0 || ny >= height) continue;
    std::memcpy(&g_pixels[static_cast<size_t>(ny) * width], &old[static_cast<size_t>(y) * old_width],
                sizeof(uint32_t) * std::min(width, old_width));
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
  if (!g_font) return FALSE;
  int advance = 0;
  TTF_GlyphMetrics(g_font, 'x', nullptr, nullptr, nullptr, nullptr, &advance);
  tm->tmHeight = g_cellHeight;
  tm->tmAscent = TTF_FontAscent(g_font);
  tm->tmDescent = -TTF_FontDescent(g_font);
  tm->tmInternalLeading = 0;
  tm->tmExternalLeading = g_externalLeading;
  tm->tmAveCharWidth = advance;
  tm->tmMaxCharWidth = advance;
  return TRUE;
}

BOOL TextOutA(HDC, int x, int y, LPCSTR text, int length) {
  if (!g_font || !text || length < 0) return FALSE;
  g_state.last_text_x = x;
  g_state.last_text_y = y;
  g_state.text_outs++;
  if (length == 0) return TRUE;
  std::string run(text, static_cast<size_t>(length));
  SDL_Surface* drawn = TTF_RenderText_Shaded(g_font, run.c_str(), SDL_Color{0, 0, 0, 255},
                                             SDL_Color{255, 255, 255, 255});
  if (!drawn) return FALSE;
  BlitShaded(drawn, x, y);
  SDL_FreeSurface(drawn);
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
