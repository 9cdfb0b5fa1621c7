// The console's font through SDL_ttf: DejaVu Sans Mono at 12 points, each
// run shaded black on white.
#include <SDL_ttf.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>

#include "host/console_font.h"

namespace {
const char kFontPath[] = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";
const int kFontPoints = 12;
TTF_Font* g_font = nullptr;
}  // namespace

bool OpenConsoleFont(ConsoleFontMetrics& metrics, std::string& error) {
  if (!g_font) {
    if (!TTF_WasInit() && TTF_Init() != 0) {
      error = std::string("cannot start the font library: ") + TTF_GetError();
      return false;
    }
    errno = 0;
    g_font = TTF_OpenFont(kFontPath, kFontPoints);
    if (!g_font) {
      // The cause the system gave ("Too many open files"), unless the font
      // is simply not there.
      const int cause = errno;
      error = std::string("the console font ") + kFontPath;
      if (cause == ENOENT) {
        error += " is missing (it comes with the package fonts-dejavu-core)";
      } else {
        error += " cannot be read: " + std::string(cause ? std::strerror(cause) : TTF_GetError());
      }
      return false;
    }
  }
  // The cell is as tall as a run of every printable character is drawn,
  // so that lines never overlap.
  int height = TTF_FontHeight(g_font);
  std::string sample;
  for (char c = ' '; c <= '~'; c++) sample += c;
  int sample_w = 0, sample_h = 0;
  if (TTF_SizeText(g_font, sample.c_str(), &sample_w, &sample_h) == 0) {
    height = std::max(height, sample_h);
  }
  metrics.cell_height = height;
  metrics.line_skip = TTF_FontLineSkip(g_font);
  metrics.ascent = TTF_FontAscent(g_font);
  metrics.descent = -TTF_FontDescent(g_font);
  metrics.advance = 0;
  TTF_GlyphMetrics(g_font, 'x', nullptr, nullptr, nullptr, nullptr, &metrics.advance);
  return true;
}

bool DrawConsoleText(const std::string& text, std::vector<uint32_t>& pixels, int& width,
                     int& height) {
  if (!g_font) return false;
  SDL_Surface* drawn = TTF_RenderText_Shaded(g_font, text.c_str(), SDL_Color{0, 0, 0, 255},
                                             SDL_Color{255, 255, 255, 255});
  if (!drawn) return false;
  // An 8-bit shaded run: each pixel an entry of its palette.
  const SDL_Palette* palette = drawn->format->palette;
  width = drawn->w;
  height = drawn->h;
  pixels.resize(static_cast<size_t>(width) * height);
  for (int row = 0; row < height; row++) {
    const uint8_t* src = static_cast<const uint8_t*>(drawn->pixels) + row * drawn->pitch;
    for (int col = 0; col < width; col++) {
      const SDL_Color& c = palette->colors[src[col]];
      pixels[static_cast<size_t>(row) * width + col] =
          static_cast<uint32_t>(c.r) << 16 | static_cast<uint32_t>(c.g) << 8 | c.b;
    }
  }
  SDL_FreeSurface(drawn);
  return true;
}
