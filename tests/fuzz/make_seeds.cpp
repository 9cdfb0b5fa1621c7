// Writes the seed corpus of the PCX fuzz target: small pictures that take
// every path of the reader (one plane with its palette, three planes, runs
// long and empty, bounds that do not start at 0, padded odd widths) and a
// few that it must refuse (a foreign first byte, other bit depths and plane
// counts, a file cut short). The character pictures of the game are added
// to the corpus beside these by the script that runs the fuzzer.
//
// Usage: make_seeds OUTDIR
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "tests/fuzz/seed_file.h"
#include "tests/pcx_header.h"

namespace {

// One encoded line of one plane: runs of equal values, values that look
// like run bytes as runs of one.
void AppendLine(Bytes& b, const std::vector<uint8_t>& values) {
  for (size_t i = 0; i < values.size();) {
    size_t n = 1;
    while (i + n < values.size() && values[i + n] == values[i] && n < 63) n++;
    if (n > 1 || (values[i] & 0xC0) == 0xC0) {
      b.push_back((uint8_t)(0xC0 | n));
    }
    b.push_back(values[i]);
    i += n;
  }
}

void AppendPalette(Bytes& b) {
  b.push_back(12);
  for (int i = 0; i < 256; i++) {
    // A ramp with white at the top, so that the colour key is taken.
    uint8_t v = (uint8_t)i;
    b.push_back(v);
    b.push_back((uint8_t)(255 - v / 2));
    b.push_back(i == 255 ? 255 : (uint8_t)(v * 7));
  }
}

// A picture whose samples are a pattern of the pixel position and plane,
// padded to the header's bytes per line.
Bytes Picture(const PcxHeaderFields& s) {
  Bytes b = PcxHeader(s);
  int w = s.xmax - s.xmin + 1, h = s.ymax - s.ymin + 1;
  int line = s.bytesPerLine >= 0 ? s.bytesPerLine : w;
  for (int j = 0; j < h; j++)
    for (int p = 0; p < s.planes; p++) {
      std::vector<uint8_t> values(line, 0);
      for (int i = 0; i < w; i++) values[i] = (uint8_t)((i / 3 + j * 5 + p * 80) & 0xFF);
      AppendLine(b, values);
    }
  if (s.planes == 1) AppendPalette(b);
  return b;
}

bool Write(const std::string& dir, const char* name, const Bytes& b) {
  return WriteSeed("make_seeds", dir, name, b.data(), b.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds OUTDIR\n");
    return 2;
  }
  std::string dir = argv[1];
  bool ok = true;
  ok &= Write(dir, "palette_8x4.pcx", Picture({.xmax = 7, .ymax = 3}));
  ok &= Write(dir, "rgb_8x4.pcx", Picture({.xmax = 7, .ymax = 3, .planes = 3}));
  ok &= Write(dir, "palette_wide_runs.pcx", Picture({.xmax = 199, .ymax = 1}));
  ok &= Write(dir, "rgb_offset_bounds.pcx",
              Picture({.xmin = 10, .ymin = 20, .xmax = 17, .ymax = 23, .planes = 3}));
  ok &= Write(dir, "rgb_odd_padded.pcx",
              Picture({.xmax = 4, .ymax = 2, .planes = 3, .bytesPerLine = 6}));
  ok &= Write(dir, "palette_odd_padded.pcx", Picture({.xmax = 2, .ymax = 2, .bytesPerLine = 4}));

  // Empty runs (count 0) between the samples of a 2 by 1 picture.
  Bytes empty = PcxHeader({.xmax = 1, .ymax = 0});
  for (uint8_t v : {0xC0, 0x33, 0x05, 0xC0, 0xFF, 0x06}) empty.push_back(v);
  AppendPalette(empty);
  ok &= Write(dir, "palette_empty_runs.pcx", empty);

  // What the reader refuses.
  ok &= Write(dir, "bad_manufacturer.pcx", Picture({.manufacturer = 11, .xmax = 3, .ymax = 1}));
  ok &= Write(dir, "bad_bits.pcx", Picture({.bits = 4, .xmax = 3, .ymax = 1}));
  ok &= Write(dir, "bad_planes.pcx", Picture({.xmax = 3, .ymax = 1, .planes = 4}));
  Bytes cut = Picture({.xmax = 15, .ymax = 7, .planes = 3});
  cut.resize(cut.size() / 2);
  ok &= Write(dir, "cut_short.pcx", cut);
  return ok ? 0 : 1;
}
