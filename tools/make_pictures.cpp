// Draws the twelve character pictures of the on-screen text: the digits
// "0.pcx" to "9.pcx", the pause sign "paused.pcx" and the minus sign
// "minus.pcx", each 128 by 128, as run-length encoded PCX files.
//
// Usage: make_pictures OUTDIR FONTFILE
//
// Every picture is drawn on white, the game's transparent key, in a gold
// fill with a dark outline, so that it reads on the black screen and on the
// grey arena walls alike. The digits come from FONTFILE (a bold sans-serif
// face) through FreeType; the pause sign is two bars of our own above the
// word PAUSED. Half of the pictures are written with one plane and a
// 256-colour palette at the end of the file, the other half with three
// planes, so that the game's reader takes both of its paths.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int kSize = 128;  // every character picture is 128 by 128

struct Rgb {
  uint8_t r, g, b;
};
const Rgb kWhite = {255, 255, 255};  // the transparent key
const Rgb kFill = {255, 200, 24};    // gold
const Rgb kOutline = {20, 16, 56};   // a dark ink blue

// Coverage masks (0 to 1) of one picture: the fill, and the fill grown by
// the outline. A pixel is opaque where the grown shape covers half of it.
struct Masks {
  float fill[kSize * kSize];
  float grown[kSize * kSize];
};

FT_Library g_ft;
FT_Face g_face;

void Fail(const char* what, const std::string& detail) {
  std::fprintf(stderr, "make_pictures: %s%s\n", what, detail.c_str());
  std::exit(1);
}

// Adds a rendered glyph bitmap into a mask, its pen origin at (ox, by) with
// y growing downward.
void AddBitmap(float* mask, const FT_BitmapGlyph bg, int ox, int by) {
  const FT_Bitmap& bm = bg->bitmap;
  for (unsigned row = 0; row < bm.rows; row++) {
    int y = by - bg->top + (int)row;
    if (y < 0 || y >= kSize) continue;
    for (unsigned col = 0; col < bm.width; col++) {
      int x = ox + bg->left + (int)col;
      if (x < 0 || x >= kSize) continue;
      float c = bm.buffer[row * bm.pitch + col] / 255.0f;
      mask[y * kSize + x] = std::min(1.0f, mask[y * kSize + x] + c);
    }
  }
}

// Renders one outline glyph (copied, so the caller's stays intact) into a
// mask, grown by `border` pixels when it is above 0.
void RenderGlyph(FT_Glyph glyph, float border, float* mask, int ox, int by) {
  FT_Glyph copy;
  if (FT_Glyph_Copy(glyph, &copy)) Fail("cannot copy a glyph", "");
  if (border > 0) {
    FT_Stroker stroker;
    if (FT_Stroker_New(g_ft, &stroker)) Fail("cannot make a stroker", "");
    FT_Stroker_Set(stroker, (FT_Fixed)(border * 64), FT_STROKER_LINECAP_ROUND,
                   FT_STROKER_LINEJOIN_ROUND, 0);
    // The outside border of a glyph is the glyph grown by the stroke.
    if (FT_Glyph_StrokeBorder(&copy, stroker, 0, 1)) Fail("cannot stroke a glyph", "");
    FT_Stroker_Done(stroker);
  }
  if (FT_Glyph_To_Bitmap(&copy, FT_RENDER_MODE_NORMAL, nullptr, 1))
    Fail("cannot render a glyph", "");
  AddBitmap(mask, (FT_BitmapGlyph)copy, ox, by);
  FT_Done_Glyph(copy);
}

FT_Glyph LoadGlyph(unsigned long code) {
  FT_UInt index = FT_Get_Char_Index(g_face, code);
  if (index == 0) Fail("the font has no glyph for a character picture", "");
  if (FT_Load_Glyph(g_face, index, FT_LOAD_NO_BITMAP)) Fail("cannot load a glyph", "");
  FT_Glyph glyph;
  if (FT_Get_Glyph(g_face->glyph, &glyph)) Fail("cannot take a glyph", "");
  return glyph;
}

// Ink box of a glyph in pixels, y growing upward from the baseline.
FT_BBox InkBox(FT_Glyph glyph) {
  FT_BBox box;
  FT_Glyph_Get_CBox(glyph, FT_GLYPH_BBOX_PIXELS, &box);
  return box;
}

// The pixel size at which the tallest and the widest digit fit a box of
// `fit` pixels, and the digits' common top and bottom at that size.
int FitDigits(int fit, int* top, int* bottom) {
  int px = 200;
  for (; px > 8; px--) {
    FT_Set_Pixel_Sizes(g_face, 0, px);
    int t = -1000, b = 1000, w = 0;
    for (char c = '0'; c <= '9'; c++) {
      FT_Glyph g = LoadGlyph(c);
      FT_BBox box = InkBox(g);
      t = std::max(t, (int)box.yMax);
      b = std::min(b, (int)box.yMin);
      w = std::max(w, (int)(box.xMax - box.xMin));
      FT_Done_Glyph(g);
    }
    if (t - b <= fit && w <= fit) {
      *top = t;
      *bottom = b;
      return px;
    }
  }
  Fail("the font's digits do not fit a picture", "");
  return 0;
}

// Draws one character centred across the picture, its baseline placed so
// that the digits' common ink box sits in the middle.
void DrawCharacter(Masks& m, unsigned long code, int top, int bottom, float border) {
  FT_Glyph g = LoadGlyph(code);
  FT_BBox box = InkBox(g);
  int ox = (kSize - (int)(box.xMax + box.xMin)) / 2;
  int by = (kSize + top + bottom) / 2;
  RenderGlyph(g, 0, m.fill, ox, by);
  RenderGlyph(g, border, m.grown, ox, by);
  FT_Done_Glyph(g);
}

// Coverage of a rounded rectangle, grown by `grow`, over one pixel, from a
// 4 by 4 grid of samples.
float RoundedRectCoverage(int px, int py, float x0, float y0, float x1, float y1, float radius,
                          float grow) {
  int inside = 0;
  for (int sy = 0; sy < 4; sy++)
    for (int sx = 0; sx < 4; sx++) {
      float x = px + (sx + 0.5f) / 4, y = py + (sy + 0.5f) / 4;
      float cx = std::clamp(x, x0 + radius, x1 - radius);
      float cy = std::clamp(y, y0 + radius, y1 - radius);
      if (std::hypot(x - cx, y - cy) <= radius + grow) inside++;
    }
  return inside / 16.0f;
}

void AddRoundedRect(Masks& m, float x0, float y0, float x1, float y1, float radius, float border) {
  for (int y = 0; y < kSize; y++)
    for (int x = 0; x < kSize; x++) {
      float* f = &m.fill[y * kSize + x];
      float* g = &m.grown[y * kSize + x];
      *f = std::min(1.0f, *f + RoundedRectCoverage(x, y, x0, y0, x1, y1, radius, 0));
      *g = std::min(1.0f, *g + RoundedRectCoverage(x, y, x0, y0, x1, y1, radius, border));
    }
}

// The pause sign: two upright bars, and the word PAUSED beneath them.
void DrawPauseSign(Masks& m) {
  const float border = 4;
  AddRoundedRect(m, 30, 8, 56, 90, 5, border);
  AddRoundedRect(m, 72, 8, 98, 90, 5, border);

  const char* word = "PAUSED";
  FT_Set_Pixel_Sizes(g_face, 0, 24);
  std::vector<FT_Glyph> glyphs;
  std::vector<int> pens;
  int pen = 0, left = 0, right = 0;
  for (const char* c = word; *c; c++) {
    FT_Glyph g = LoadGlyph((unsigned char)*c);
    FT_BBox box = InkBox(g);
    if (c == word) left = box.xMin;
    right = pen + box.xMax;
    glyphs.push_back(g);
    pens.push_back(pen);
    pen += (int)((g->advance.x >> 16) + 1);  // a pixel of extra spacing
  }
  int ox = (kSize - (right + left)) / 2;
  for (size_t i = 0; i < glyphs.size(); i++) {
    RenderGlyph(glyphs[i], 0, m.fill, ox + pens[i], 121);
    RenderGlyph(glyphs[i], 2.5f, m.grown, ox + pens[i], 121);
    FT_Done_Glyph(glyphs[i]);
  }
}

// The colour of each pixel: white where the grown shape does not cover
// half of it, else the outline blended into the fill by the fill coverage.
void ComposePicture(const Masks& m, std::vector<Rgb>& out) {
  out.assign(kSize * kSize, kWhite);
  for (int n = 0; n < kSize * kSize; n++) {
    if (m.grown[n] < 0.5f && m.fill[n] < 0.5f) continue;
    float t = m.fill[n];
    out[n] = Rgb{(uint8_t)std::lround(kOutline.r + t * (kFill.r - kOutline.r)),
                 (uint8_t)std::lround(kOutline.g + t * (kFill.g - kOutline.g)),
                 (uint8_t)std::lround(kOutline.b + t * (kFill.b - kOutline.b))};
  }
}

void PutWord(std::vector<uint8_t>& out, size_t at, int v) {
  out[at] = (uint8_t)(v & 0xFF);
  out[at + 1] = (uint8_t)(v >> 8);
}

// One scan line of one plane, run-length encoded: runs of up to 63 equal
// bytes; a single byte with both top bits set must be written as a run.
void EncodeLine(std::vector<uint8_t>& out, const uint8_t* line, int n) {
  for (int i = 0; i < n;) {
    int run = 1;
    while (i + run < n && run < 63 && line[i + run] == line[i]) run++;
    if (run > 1 || (line[i] & 0xC0) == 0xC0) out.push_back((uint8_t)(0xC0 | run));
    out.push_back(line[i]);
    i += run;
  }
}

// A whole PCX file: the 128-byte header, the encoded scan lines and, for
// one plane, the marker byte 12 and the 256-entry palette.
std::vector<uint8_t> EncodePcx(const std::vector<Rgb>& pixels, int planes) {
  std::vector<uint8_t> out(128, 0);
  out[0] = 10;                  // manufacturer
  out[1] = 5;                   // version
  out[2] = 1;                   // run-length encoding
  out[3] = 8;                   // bits per pixel per plane
  PutWord(out, 8, kSize - 1);   // Xmax
  PutWord(out, 10, kSize - 1);  // Ymax
  PutWord(out, 12, 72);         // resolution
  PutWord(out, 14, 72);
  out[65] = (uint8_t)planes;
  PutWord(out, 66, kSize);  // bytes per line per plane: even already
  PutWord(out, 68, 1);      // colour palette

  std::vector<Rgb> palette;
  std::vector<uint8_t> line(kSize * planes);
  for (int y = 0; y < kSize; y++) {
    for (int x = 0; x < kSize; x++) {
      Rgb c = pixels[y * kSize + x];
      if (planes == 3) {
        line[x] = c.r;
        line[kSize + x] = c.g;
        line[2 * kSize + x] = c.b;
        continue;
      }
      size_t k = 0;
      while (k < palette.size() &&
             (palette[k].r != c.r || palette[k].g != c.g || palette[k].b != c.b))
        k++;
      if (k == palette.size()) {
        if (k == 256) Fail("a one-plane picture has more than 256 colours", "");
        palette.push_back(c);
      }
      line[x] = (uint8_t)k;
    }
    for (int p = 0; p < planes; p++) EncodeLine(out, &line[p * kSize], kSize);
  }
  if (planes == 1) {
    out.push_back(12);
    palette.resize(256, Rgb{0, 0, 0});
    for (const Rgb& c : palette) out.insert(out.end(), {c.r, c.g, c.b});
  }
  return out;
}

// Written beside its place and then moved there, so that a failed build
// never leaves a cut picture that looks up to date.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string part = path + ".part";
  FILE* f = std::fopen(part.c_str(), "wb");
  if (!f) Fail("cannot write ", path);
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  if (std::fclose(f) != 0) ok = false;
  if (!ok || std::rename(part.c_str(), path.c_str()) != 0) {
    std::remove(part.c_str());
    Fail("cannot write ", path);
  }
}

void MakePicture(const std::string& dir, const char* name, int planes, unsigned long code, int top,
                 int bottom) {
  static Masks m;
  std::memset(&m, 0, sizeof m);
  if (code)
    DrawCharacter(m, code, top, bottom, 6);
  else
    DrawPauseSign(m);
  std::vector<Rgb> pixels;
  ComposePicture(m, pixels);
  WriteFile(dir + "/" + name, EncodePcx(pixels, planes));
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: make_pictures OUTDIR FONTFILE\n");
    return 2;
  }
  std::string dir = argv[1];
  if (FT_Init_FreeType(&g_ft)) Fail("cannot start FreeType", "");
  if (FT_New_Face(g_ft, argv[2], 0, &g_face)) Fail("cannot open the font ", argv[2]);

  // The digits fill the picture but for a margin that leaves room for the
  // outline and a gap between neighbouring characters.
  int top = 0, bottom = 0;
  int px = FitDigits(kSize - 22, &top, &bottom);
  char name[16];
  for (int d = 0; d <= 9; d++) {
    std::snprintf(name, sizeof name, "%d.pcx", d);
    FT_Set_Pixel_Sizes(g_face, 0, px);
    MakePicture(dir, name, d < 5 ? 1 : 3, (unsigned long)('0' + d), top, bottom);
  }
  FT_Set_Pixel_Sizes(g_face, 0, px);
  MakePicture(dir, "minus.pcx", 3, 0x2212, top, bottom);  // the minus sign, not the hyphen
  MakePicture(dir, "paused.pcx", 1, 0, top, bottom);

  FT_Done_Face(g_face);
  FT_Done_FreeType(g_ft);
  return 0;
}
