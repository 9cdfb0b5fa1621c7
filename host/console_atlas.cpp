/*
 * Turns a binary PGM picture, whose two comment lines carry font metrics and glyph places, into an
 * atlas, then composes runs of text from it. Widths, rows and file size are checked while reading;
 * drawing indexes the picture without checks of its own, so it needs an atlas that was read
 * successfully.
 */
#include "host/console_atlas.h"

#include <algorithm>
#include <sstream>

namespace {
// The header's comment lines name their values; the pixels follow the
// maximum value's line.
bool ReadHeader(std::istringstream& in, ConsoleAtlas& a, int& width, int& height) {
  std::string magic, line;
  if (!std::getline(in, magic) || magic != "P5") return false;
  if (!std::getline(in, line)) return false;
  std::istringstream font(line);
  std::string hash, word;
  font >> hash >> word;
  if (word != "font") return false;
  for (int* field : {&a.height, &a.ascent, &a.descent, &a.lineskip, &a.advance}) {
    font >> word >> *field;
  }
  if (!font || !std::getline(in, line)) return false;
  std::istringstream places(line);
  places >> hash >> word;
  if (word != "glyphs") return false;
  int x = 0;
  // The glyphs stand side by side, so each column is the sum of the widths before it: widths 7, 9
  // and 8 give columns 0, 7 and 16.
  for (ConsoleAtlas::Place& p : a.places) {
    char colon1 = 0, colon2 = 0;
    places >> p.origin >> colon1 >> p.width >> colon2 >> p.rows;
    if (!places || colon1 != ':' || colon2 != ':' || p.width < 0 || p.origin < 0) return false;
    p.x = x;
    x += p.width;
  }
  int maxval = 0;
  in >> width >> height >> maxval;
  in.get();  // the one whitespace before the pixels
  for (const ConsoleAtlas::Place& p : a.places) {
    if (p.rows < 0 || p.rows > height) return false;
  }
  // Were the widths to add up to more than the picture's, a glyph would read into the next row.
  return in && maxval == 255 && width == x && height > 0 && height < 256;
}
}  // namespace

// On failure the atlas may already hold new metrics and places, while its picture size and
// coverage stay as they were.
bool ReadConsoleAtlas(const std::string& bytes, ConsoleAtlas& atlas, std::string& error) {
  std::istringstream in(bytes);
  int width = 0, height = 0;
  if (!ReadHeader(in, atlas, width, height)) {
    error = "the console font picture has no valid header";
    return false;
  }
  size_t start = static_cast<size_t>(in.tellg());
  size_t count = static_cast<size_t>(width) * height;
  if (bytes.size() < start + count) {
    error = "the console font picture is cut short";
    return false;
  }
  atlas.picture_width = width;
  atlas.rows = height;
  atlas.coverage.assign(bytes.begin() + static_cast<long>(start),
                        bytes.begin() + static_cast<long>(start + count));
  return true;
}

std::vector<uint8_t> DrawConsoleRun(const ConsoleAtlas& a, const std::string& text, int& width,
                                    int& height) {
  auto place = [&](char c) -> const ConsoleAtlas::Place& {
    return a.places[(c >= ' ' && c <= '~') ? c - ' ' : 0];
  };
  // As the font library lays out a run: each character's picture at its
  // pen position less its origin, the run as wide as what reaches farthest,
  // as tall as its tallest, and overlapping coverage combined bit by bit.
  int lead = 0, right = 0;
  height = a.height;
  for (size_t i = 0; i < text.size(); i++) {
    const ConsoleAtlas::Place& p = place(text[i]);
    int pen = static_cast<int>(i) * a.advance;
    // An origin of 2 puts the first character two columns left of its pen, so lead becomes 2 and
    // moves the whole run right; at advance 8 the second character widens it only with an origin
    // above 10.
    lead = std::max(lead, p.origin - pen);
    right = std::max({right, pen + a.advance, pen - p.origin + p.width});
    height = std::max(height, p.rows);
  }
  width = lead + right;
  std::vector<uint8_t> run(static_cast<size_t>(width) * height, 0);
  for (size_t i = 0; i < text.size(); i++) {
    const ConsoleAtlas::Place& p = place(text[i]);
    // Not negative, since lead is at least origin less pen for each character; right bounds the
    // other end.
    int left = lead + static_cast<int>(i) * a.advance - p.origin;
    for (int y = 0; y < p.rows; y++) {
      const uint8_t* src = &a.coverage[static_cast<size_t>(y) * a.picture_width + p.x];
      uint8_t* dst = &run[static_cast<size_t>(y) * width + left];
      for (int x = 0; x < p.width; x++) dst[x] |= src[x];
    }
  }
  return run;
}
