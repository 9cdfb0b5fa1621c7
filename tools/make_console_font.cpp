// Draws the console's font into a picture for the builds that have no font
// library at run time (the browser): every printable character 32 to 126
// as the native console draws it, through SDL_ttf and so FreeType, in the
// same face and size, so that a line of text comes out the same pixels.
//
// Usage: make_console_font OUTFILE FONTFILE POINTS
//
// OUTFILE is a binary PGM whose comment lines carry the font's metrics and
// the place of each character (see host/console_atlas.h for the reader).
// A pixel is the character's coverage: 0 background, 255 ink.
#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
void Fail(const std::string& what) {
  std::fprintf(stderr, "make_console_font: %s\n", what.c_str());
  std::exit(1);
}

struct Glyph {
  int origin = 0;  // the column of the pen's start in its own picture
  std::vector<uint8_t> pixels;
  int width = 0, rows = 0;
};
}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) Fail("usage: make_console_font OUTFILE FONTFILE POINTS");
  if (TTF_Init() != 0) Fail(std::string("cannot start SDL_ttf: ") + TTF_GetError());
  TTF_Font* font = TTF_OpenFont(argv[2], std::atoi(argv[3]));
  if (!font) Fail(std::string("cannot open ") + argv[2] + ": " + TTF_GetError());

  int height = TTF_FontHeight(font);
  std::vector<Glyph> glyphs;
  for (char c = ' '; c <= '~'; c++) {
    Glyph g;
    int minx = 0;
    TTF_GlyphMetrics(font, static_cast<Uint16>(c), &minx, nullptr, nullptr, nullptr, nullptr);
    g.origin = std::max(0, -minx);
    const char text[2] = {c, 0};
    SDL_Surface* s = TTF_RenderText_Shaded(font, text, SDL_Color{255, 255, 255, 255},
                                           SDL_Color{0, 0, 0, 255});
    if (!s) Fail(std::string("cannot draw '") + c + "': " + TTF_GetError());
    // Drawn white on black, a pixel's palette index is its coverage.
    g.width = s->w;
    g.rows = s->h;
    height = std::max(height, s->h);
    g.pixels.assign(static_cast<size_t>(s->w) * s->h, 0);
    for (int y = 0; y < s->h; y++) {
      const uint8_t* row = static_cast<const uint8_t*>(s->pixels) + y * s->pitch;
      std::copy(row, row + s->w, &g.pixels[static_cast<size_t>(y) * s->w]);
    }
    glyphs.push_back(std::move(g));
    SDL_FreeSurface(s);
  }
  int advance = 0;
  TTF_GlyphMetrics(font, 'x', nullptr, nullptr, nullptr, nullptr, &advance);
  int total = 0;
  for (const Glyph& g : glyphs) total += g.width;

  FILE* out = std::fopen(argv[1], "wb");
  if (!out) Fail(std::string("cannot write ") + argv[1]);
  std::fprintf(out, "P5\n# font height %d ascent %d descent %d lineskip %d advance %d\n# glyphs",
               TTF_FontHeight(font), TTF_FontAscent(font), TTF_FontDescent(font),
               TTF_FontLineSkip(font), advance);
  for (const Glyph& g : glyphs) std::fprintf(out, " %d:%d:%d", g.origin, g.width, g.rows);
  std::fprintf(out, "\n%d %d\n255\n", total, height);
  for (int y = 0; y < height; y++) {
    for (const Glyph& g : glyphs) {
      for (int x = 0; x < g.width; x++) {
        std::fputc(y < g.rows ? g.pixels[static_cast<size_t>(y) * g.width + x] : 0, out);
      }
    }
  }
  if (std::fclose(out) != 0) Fail(std::string("cannot write ") + argv[1]);
  TTF_CloseFont(font);
  TTF_Quit();
  return 0;
}
