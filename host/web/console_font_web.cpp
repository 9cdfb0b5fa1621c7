// The console's font in the browser: the picture drawn at build time by
// make_console_font from the native console's font, fetched by the page
// beside the game's pictures, so that the console's lines come out the
// native pixels.
#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/console_atlas.h"
#include "host/console_font.h"

namespace {
const char kAtlasFile[] = "console-font.pgm";
ConsoleAtlas g_atlas;
bool g_open = false;
}  // namespace

bool OpenConsoleFont(ConsoleFontMetrics& metrics, std::string& error) {
  if (!g_open) {
    std::ifstream in(kAtlasFile, std::ios::binary);
    if (!in) {
      error = std::string("the console font ") + kAtlasFile + " is missing beside the page";
      return false;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    if (!ReadConsoleAtlas(bytes.str(), g_atlas, error)) return false;
    g_open = true;
  }
  // As the native font measures its cell: a run of every printable
  // character, descenders included.
  std::string sample;
  for (char c = ' '; c <= '~'; c++) sample += c;
  int width = 0, height = 0;
  DrawConsoleRun(g_atlas, sample, width, height);
  metrics.cell_height = std::max(g_atlas.height, height);
  metrics.line_skip = g_atlas.lineskip;
  metrics.ascent = g_atlas.ascent;
  metrics.descent = -g_atlas.descent;
  metrics.advance = g_atlas.advance;
  return true;
}

bool DrawConsoleText(const std::string& text, std::vector<uint32_t>& pixels, int& width,
                     int& height) {
  if (!g_open || text.empty()) return false;
  std::vector<uint8_t> coverage = DrawConsoleRun(g_atlas, text, width, height);
  // Shaded black on white, as the native font library shades a run.
  pixels.resize(coverage.size());
  for (size_t i = 0; i < coverage.size(); i++) {
    uint32_t level = 255u - coverage[i];
    pixels[i] = level << 16 | level << 8 | level;
  }
  return true;
}
