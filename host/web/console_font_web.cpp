// The console's font in the browser: the picture drawn at build time by
// make_console_font from the native console's font, fetched by the page
// beside the game's pictures.
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "host/console_atlas.h"
#include "host/window_layer.h"

namespace {
const char kAtlasFile[] = "console-font.pgm";
ConsoleAtlas g_atlas;
std::vector<uint8_t> g_run;
}  // namespace

bool ConsoleFontOpen(ConsoleFontMetrics& metrics, std::string& error) {
  std::ifstream in(kAtlasFile, std::ios::binary);
  if (!in) {
    error = std::string("the console font ") + kAtlasFile + " is missing beside the page";
    return false;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!ReadConsoleAtlas(bytes.str(), g_atlas, error)) return false;
  // As the native font measures its cell: a run of every printable
  // character, descenders included; the line skip beyond it is the leading.
  std::string sample;
  for (char c = ' '; c <= '~'; c++) sample += c;
  int width = 0, height = 0;
  DrawConsoleRun(g_atlas, sample, width, height);
  metrics.cell_height = std::max(std::max(g_atlas.height, height), 1);
  metrics.leading = std::max(g_atlas.lineskip - metrics.cell_height, 0);
  metrics.ascent = g_atlas.ascent;
  metrics.descent = -g_atlas.descent;
  metrics.advance = g_atlas.advance;
  return true;
}

bool ConsoleFontDraw(const std::string& text, const uint8_t*& coverage, int& width, int& height) {
  g_run = DrawConsoleRun(g_atlas, text, width, height);
  coverage = g_run.data();
  return true;
}
