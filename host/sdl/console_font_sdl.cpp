// The console's font through SDL_ttf: DejaVu Sans Mono at 12 points.
#include <SDL_ttf.h>

#include <algorithm>
#include <string>
#include <vector>

#include "host/window_layer.h"

namespace {
const char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const int kFontPoints = 12;

TTF_Font* g_font = nullptr;
std::vector<uint8_t> g_run;
}  // namespace

bool ConsoleFontOpen(ConsoleFontMetrics& metrics, std::string& error) {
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
  // The cell is as tall as a run of every printable character is drawn,
  // descenders included, so that lines never overlap; the font's line skip
  // beyond that is the leading.
  int height = TTF_FontHeight(g_font);
  std::string sample;
  for (char c = ' '; c <= '~'; c++) sample += c;
  int sample_w = 0, sample_h = 0;
  if (TTF_SizeText(g_font, sample.c_str(), &sample_w, &sample_h) == 0) {
    height = std::max(height, sample_h);
  }
  metrics.cell_height = std::max(height, 1);
  metrics.leading = std::max(TTF_FontLineSkip(g_font) - metrics.cell_height, 0);
  metrics.ascent = TTF_FontAscent(g_font);
  metrics.descent = -TTF_FontDescent(g_font);
  metrics.advance = 0;
  TTF_GlyphMetrics(g_font, 'x', nullptr, nullptr, nullptr, nullptr, &metrics.advance);
  return true;
}

bool ConsoleFontDraw(const std::string& text, const uint8_t*& coverage, int& width, int& height) {
  // Drawn white on black, a pixel's palette index is its coverage.
  SDL_Surface* drawn = TTF_RenderText_Shaded(g_font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                             SDL_Color{0, 0, 0, 255});
  if (!drawn) return false;
  width = drawn->w;
  height = drawn->h;
  g_run.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; row++) {
    const uint8_t* src = static_cast<const uint8_t*>(drawn->pixels) + row * drawn->pitch;
    std::copy(src, src + width, &g_run[static_cast<size_t>(row) * width]);
  }
  SDL_FreeSurface(drawn);
  coverage = g_run.data();
  return true;
}
