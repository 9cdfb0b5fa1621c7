// The 128-byte header of a PCX file, made from the fields a test or a seed
// generator wants; free of the test framework so that plain programs can
// use it too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

struct PcxHeaderFields {
  int manufacturer = 10, version = 5, bits = 8;
  int xmin = 0, ymin = 0, xmax = 0, ymax = 0;
  int planes = 1;
  int bytesPerLine = -1;  // -1: the width
};

inline void PutWord(Bytes& b, size_t at, int v) {
  b[at] = (uint8_t)(v & 0xFF);
  b[at + 1] = (uint8_t)((v >> 8) & 0xFF);
}

inline Bytes PcxHeader(const PcxHeaderFields& s) {
  Bytes b(128, 0);
  b[0] = (uint8_t)s.manufacturer;
  b[1] = (uint8_t)s.version;
  b[2] = 1;
  b[3] = (uint8_t)s.bits;
  PutWord(b, 4, s.xmin);
  PutWord(b, 6, s.ymin);
  PutWord(b, 8, s.xmax);
  PutWord(b, 10, s.ymax);
  b[65] = (uint8_t)s.planes;
  PutWord(b, 66, s.bytesPerLine >= 0 ? s.bytesPerLine : s.xmax - s.xmin + 1);
  PutWord(b, 68, 1);
  return b;
}
