// The console's font through SDL_ttf: DejaVu Sans Mono at 12 points.
#include <SDL_ttf.h>

#include <algorithm>
#include <string>

#include "host/backend.h"

namespace {
const char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const int kFontPoints = 12;

TTF_Font* g_font = nullptr;

// Draws an 8-bit shaded glyph run with its top left at (x, y), clipped to
// the surface.
void BlitShaded(const SDL_Surface* text, int x, int y, uint32_t* pixels, int width, int height) {
  const SDL_Palette* palette = text->format->palette;
  for (int row = 0; row < text->h; row++) {
    int sy = y + row;
    if (sy < 0 || sy >= height) continue;
    const uint8_t* src = static_cast<const uint8_t*>(text->pixels) + row * text->pitch;
    uint32_t* dst = &pixels[static_cast<size_t>(sy) * width];
    for (int col = 0; col < text->w; col++) {
      int sx = x + col;
      if (sx < 0 || sx >= width) continue;
      const SDL_Color& c = palette->colors[src[col]];
      dst[sx] = static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
  }
}
}  // namespace

bool ConsoleFontLoad(std::string& error) {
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
  return true;
}

// The cell is as tall as a run of every printable character is drawn,
// descenders included, so that lines never overlap; the font's line skip
// beyond that is the leading.
bool ConsoleFontMeasure(ConsoleFontMetrics& metrics) {
  if (!g_font) return false;
  int height = TTF_FontHeight(g_font);
  std::string sample;
  for (char c = ' '; c <= '~'; c++) sample += c;
  int sample_w = 0, sample_h = 0;
  if (TTF_SizeText(g_font, sample.c_str(), &sample_w, &sample_h) == 0) {
    height = std::max(height, sample_h);
  }
  int advance = 0;
  TTF_GlyphMetrics(g_font, 'x', nullptr, nullptr, nullptr, nullptr, &advance);
  metrics.cell_height = std::max(height, 1);
  metrics.external_leading = std::max(TTF_FontLineSkip(g_font) - metrics.cell_height, 0);
  metrics.advance = advance;
  metrics.ascent = TTF_FontAscent(g_font);
  metrics.descent = -TTF_FontDescent(g_font);
  return true;
}

bool ConsoleFontDraw(const char* text, int length, int x, int y, uint32_t* pixels, int width,
                     int height) {
  if (!g_font) return false;
  std::string run(text, static_cast<size_t>(length));
  SDL_Surface* drawn = TTF_RenderText_Shaded(g_font, run.c_str(), SDL_Color{0, 0, 0, 255},
                                             SDL_Color{255, 255, 255, 255});
  if (!drawn) return false;
  BlitShaded(drawn, x, y, pixels, width, height);
  SDL_FreeSurface(drawn);
  return true;
}
