// Reading PCX pictures (8 bits per pixel, one plane with a palette at the
// end of the file, or three planes of red, green and blue) into ARGB 1555
// pixels, white being transparent. Progress goes to the console.
//
// Files are handled with care beyond what well-formed pictures need: a
// path that is no regular file (a FIFO is not waited on), a size that would
// make the buffers absurd, a file that ends early, a run that crosses the
// end of a scan line or a palette that does not fit in the file or overlaps
// the image data each fail with a console line, and nothing is read or
// written outside the buffers. Scan lines are as long as the header's bytes
// per line, when that covers the width, so that padded odd-width files
// decode right; the padding is dropped.
#include "assets/pcx.h"

#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "files/empty_file.h"
#include "files/input_file.h"

#include "records/game_state.h"

uint16_t* ughgfx;

namespace {

const int kMaxSide = 4096;       // larger pictures are refused
const long kDataStart = 128;     // the image data follows the 128-byte header
const long kPaletteBytes = 768;  // 256 entries of red, green, blue

struct pcxheader_t {
  int manufacturer, version, encoding, bits;
  int xmin, ymin, xmax, ymax;
  int planes, bytesPerLine, paletteInfo;
};

int Word(const unsigned char* p) { return p[0] | (p[1] << 8); }

void PrintLine(const char* text) {
  std::snprintf(MyS, sizeof MyS, "%s", text);
  Print(MyS);
}

// The header fields after the version byte, up to and including the
// palette information (68 bytes). False when the file ends first.
bool ReadHeaderRest(FILE* f, pcxheader_t* h) {
  unsigned char b[68];
  if (std::fread(b, 1, sizeof b, f) != sizeof b) return false;
  h->encoding = b[0];
  h->bits = b[1];
  h->xmin = Word(b + 2);
  h->ymin = Word(b + 4);
  h->xmax = Word(b + 6);
  h->ymax = Word(b + 8);
  // b + 10: resolution, b + 14: the 16-colour palette, b + 62: reserved
  h->planes = b[63];
  h->bytesPerLine = Word(b + 64);
  h->paletteInfo = Word(b + 66);
  return true;
}

// The last 768 bytes of the file, and where they start. False when the
// file has no room for them after its header.
bool ReadEofPalette(FILE* f, unsigned char palette[kPaletteBytes], long* start) {
  if (std::fseek(f, 0, SEEK_END) != 0) return false;
  long size = std::ftell(f);
  if (size < kDataStart + kPaletteBytes) return false;
  *start = size - kPaletteBytes;
  if (std::fseek(f, size - kPaletteBytes, SEEK_SET) != 0) return false;
  return std::fread(palette, 1, kPaletteBytes, f) == (size_t)kPaletteBytes;
}

enum DecodeResult { kDecoded, kEndsEarly, kRunCrossesLine };

// Run-length decodes one plane of one scan line of `lineBytes` bytes, of
// which the first `width` go to `out` and the rest (padding) are dropped.
// A run byte with count 0 appends nothing but still takes its value byte.
DecodeResult DecodePlaneLine(FILE* f, unsigned char* out, int width, int lineBytes, long* total) {
  int counter = 0;
  while (counter < lineBytes) {
    int c = std::getc(f);
    if (c == EOF) return kEndsEarly;
    int count = 1, value = c;
    if ((c & 0xC0) == 0xC0) {
      count = c & 0x3F;
      value = std::getc(f);
      if (value == EOF) return kEndsEarly;
      if (counter + count > lineBytes) return kRunCrossesLine;
    }
    for (int k = 0; k < count; k++, counter++)
      if (counter < width) out[counter] = (unsigned char)value;
    *total += count;
  }
  return kDecoded;
}

// Every scan line from the first in the file, each plane in turn.
DecodeResult DecodeImage(FILE* f, const pcxheader_t& h, int width, int height,
                         unsigned char* decoded, long* total) {
  // The header's bytes per line tells the padding of odd widths; a value
  // that does not even cover the width is a fault of the writer, and the
  // width alone is counted then.
  int lineBytes = h.bytesPerLine >= width ? h.bytesPerLine : width;
  if (std::fseek(f, kDataStart, SEEK_SET) != 0) return kEndsEarly;
  for (int j = 0; j < height; j++)
    for (int p = 0; p < h.planes; p++) {
      unsigned char* out = decoded + ((size_t)j * h.planes + p) * width;
      DecodeResult r = DecodePlaneLine(f, out, width, lineBytes, total);
      if (r != kDecoded) return r;
    }
  return kDecoded;
}

uint16_t PackPixel(int r, int g, int b) {
  uint16_t v = (uint16_t)(((r >> 3) << 10) | ((g >> 3) << 5) | (b >> 3));
  // White (every component 248 or more) is the transparent key.
  return v == 0x7FFF ? 0x0000 : (uint16_t)(v + 0x8000);
}

void ConvertPixels(const unsigned char* decoded, const unsigned char* palette, int planes,
                   int width, int height, uint16_t* pix) {
  size_t n = (size_t)width * height;
  if (planes == 1) {
    for (size_t i = 0; i < n; i++) {
      const unsigned char* e = palette + 3 * decoded[i];
      pix[i] = PackPixel(e[0], e[1], e[2]);
    }
    return;
  }
  for (int j = 0; j < height; j++) {
    const unsigned char* line = decoded + (size_t)3 * width * j;
    for (int i = 0; i < width; i++)
      pix[(size_t)width * j + i] = PackPixel(line[i], line[width + i], line[2 * width + i]);
  }
}

// The last pixel's index and value, and the palette indices (or red
// samples) of the last three pixels; -1 for a position the picture does
// not have.
void PrintLastPixels(const unsigned char* decoded, const uint16_t* pix, int planes, int width,
                     int height) {
  long last = (long)width * height - 1;
  long p = planes == 1 ? last + 1 : 3L * width * (height - 1) + width;
  int s[3];
  for (int k = 0; k < 3; k++) s[k] = p - 3 + k >= 0 ? decoded[p - 3 + k] : -1;
  std::snprintf(MyS, sizeof MyS, "%i %i %i %i %i", (int)last, (int)pix[last], s[0], s[1], s[2]);
  Print(MyS);
}

// Fails the read with one console line; the caller frees what it holds.
int Refuse(const char* why) {
  PrintLine(why);
  return 0;
}

int ReadOpenPcx(FILE* f, int* width, int* height) {
  pcxheader_t h{};
  h.manufacturer = std::getc(f);
  if (h.manufacturer == EOF && !std::ferror(f)) return Refuse("The file is empty");
  if (h.manufacturer != 10) return 0;
  h.version = std::getc(f);
  if (h.version == EOF) return Refuse("The header ends early");
  std::snprintf(MyS, sizeof MyS, "%i", h.version);
  Print(MyS);
  if (!ReadHeaderRest(f, &h)) return Refuse("The header ends early");

  int w = h.xmax - h.xmin + 1;
  int ht = h.ymax - h.ymin + 1;
  *width = w;
  *height = ht;

  if (h.bits != 8) {
    std::snprintf(MyS, sizeof MyS, "A picture of %i bits per pixel (only 8 are read)", h.bits);
    Print(MyS);
    return 0;
  }
  if (h.planes != 1 && h.planes != 3) return Refuse("How many planes are there?!?");
  if (w < 1 || ht < 1 || w > kMaxSide || ht > kMaxSide) {
    std::snprintf(MyS, sizeof MyS, "A picture of %i by %i pixels is out of range (1 to %i)", w, ht,
                  kMaxSide);
    Print(MyS);
    return 0;
  }

  unsigned char palette[kPaletteBytes];
  long paletteStart = 0;
  if (h.planes == 1) {
    if (!ReadEofPalette(f, palette, &paletteStart))
      return Refuse("The file is too short for its palette");
    PrintLine("Using eof palette");
  } else {
    PrintLine("Using 24 bit color");
  }

  size_t n = (size_t)w * ht;
  unsigned char* decoded = (unsigned char*)std::malloc(n * h.planes);
  uint16_t* pix = (uint16_t*)std::malloc(n * sizeof(uint16_t));
  if (!decoded || !pix) {
    std::free(decoded);
    std::free(pix);
    return Refuse("Out of memory for the picture");
  }

  long total = 0;
  DecodeResult r = DecodeImage(f, h, w, ht, decoded, &total);
  if (r != kDecoded) {
    std::free(decoded);
    std::free(pix);
    return Refuse(r == kEndsEarly ? "The file ends early" : "A run crosses the end of a scan line");
  }
  // A one-plane picture cut short (or without a palette) would take the
  // last of its image bytes as colours.
  if (h.planes == 1 && std::ftell(f) > paletteStart) {
    std::free(decoded);
    std::free(pix);
    return Refuse("The palette overlaps the image data");
  }

  ConvertPixels(decoded, palette, h.planes, w, ht, pix);
  PrintLastPixels(decoded, pix, h.planes, w, ht);
  std::free(decoded);

  std::snprintf(MyS, sizeof MyS, "%i %i %i %i %i", w, ht, (int)n, (int)(intptr_t)pix, (int)total);
  ughgfx = pix;
  Print(MyS);
  return 1;
}

}  // namespace

char EgadPath[4096] = "egad.txt";

int ReadPcx(const char* fname, int* width, int* height) {
  // Only a regular file: a FIFO or a device is refused, not waited on.
  std::string why;
  int fd = files::OpenInputFile(fname, why);
  FILE* f = fd >= 0 ? fdopen(fd, "rb") : nullptr;
  if (fd >= 0 && !f) {
    why = std::strerror(errno);
    close(fd);
  }
  // kept: each read leaves an empty "egad.txt" (EgadPath); a link or
  // anything else in its place is left alone.
  files::MakeEmptyFile(EgadPath);
  std::snprintf(MyS, sizeof MyS, "%s", fname);
  Print(MyS);
  if (!f) {
    std::snprintf(MyS, sizeof MyS, "It cannot be read: %s", why.c_str());
    Print(MyS);
    return 0;
  }
  int ok = ReadOpenPcx(f, width, height);
  std::fclose(f);
  return ok;
}
