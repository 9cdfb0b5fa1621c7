// The console's font as a picture made at build time (make_console_font),
// for the builds with no font library at run time: its metrics and each
// printable character's coverage, and a run of text drawn from them as
// the font library draws it.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

struct ConsoleAtlas {
  int height = 0, ascent = 0, descent = 0, lineskip = 0, advance = 0;
  int rows = 0;  // the picture's height: the tallest character drawn
  struct Place {
    // column in the picture, pen start inside it, width, and the rows a
    // run that holds it is tall
    int x, origin, width, rows;
  } places[95] = {};
  int picture_width = 0;
  std::vector<uint8_t> coverage;  // picture_width by rows, 0 background, 255 ink
};

// Reads the picture file's bytes; on failure, a one-line reason.
bool ReadConsoleAtlas(const std::string& bytes, ConsoleAtlas& atlas, std::string& error);

// The coverage of `text` drawn as one run, width by height, as the font
// library draws it. A character outside 32..126 is drawn as a space.
std::vector<uint8_t> DrawConsoleRun(const ConsoleAtlas& atlas, const std::string& text, int& width,
                                    int& height);
