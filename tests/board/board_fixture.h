// Shared set-up of the board tests: a freshly opened board in the game's
// render state, vertices in screen pixels, the shown picture read back and
// golden pictures compared (QTX_UPDATE_GOLDEN=1 rewrites them).
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/internal.h"
#include "render/glide_setup.h"
#include "render/text3d.h"
#include "tests/png_read.h"

inline GrVertex BV(float x, float y, float r, float g, float b, float a, float w = 10.0f) {
  GrVertex v = {};
  v.x = x, v.y = y, v.z = w;
  v.r = r, v.g = g, v.b = b, v.a = a;
  v.ooz = v.oow = 1.0f / w;
  return v;
}

// The state the game sets when it opens the board.
inline void SetGameState(void) { SetRenderState(); }

inline GrMipMapId_t AllocCharTexture(void) {
  return guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 128, 128, GR_TEXFMT_ARGB_1555,
                             GR_MIPMAP_DISABLE, GR_LOD_128, GR_LOD_128, GR_ASPECT_1x1,
                             GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP,
                             GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR, 0.0f, FXFALSE);
}

// A white textured quad as two triangles (0 1 2, 2 3 0): its corners in
// screen pixels, their texel coordinates s and t (255 across the texture)
// and their w.
inline void DrawTexturedQuad(const float xs[4], const float ys[4], const float s[4],
                             const float t[4], const float w[4]) {
  GrVertex v[4];
  for (int i = 0; i < 4; i++) {
    v[i] = BV(xs[i], ys[i], 255, 255, 255, 255, w[i]);
    v[i].tmuvtx[0].sow = s[i] / w[i], v[i].tmuvtx[0].tow = t[i] / w[i];
  }
  guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
  guDrawTriangleWithClip(&v[2], &v[3], &v[0]);
}

// A character cell as the text draws it: x, y its lower left corner.
inline void DrawCell(float x, float y, float w, float h, float z = 1.0f) {
  float s[4] = {0, 255, 255, 0}, t[4] = {0, 0, 255, 255}, zs[4] = {z, z, z, z};
  float xs[4] = {x, x + w, x + w, x}, ys[4] = {y + h, y + h, y, y};
  DrawTexturedQuad(xs, ys, s, t, zs);
}

// The front buffer after a swap, addressed with y up as the board draws.
struct Shown {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  uint32_t at(int x, int y) const { return px[(size_t)(h - 1 - y) * w + x] & 0xFFFFFF; }
  int R(int x, int y) const { return (at(x, y) >> 16) & 255; }
  int G(int x, int y) const { return (at(x, y) >> 8) & 255; }
  int B(int x, int y) const { return at(x, y) & 255; }
  long Count(uint32_t rgb) const {
    long n = 0;
    for (uint32_t p : px) n += (p & 0xFFFFFF) == rgb;
    return n;
  }
};

inline Shown SwapAndRead(void) {
  grBufferSwap(1);
  Shown s;
  EXPECT_TRUE(BoardReadFront(s.px, s.w, s.h));
  return s;
}

// Shuts the board and opens it again with the configuration as it is, in
// the game's state.
inline void ReopenBoard(void) {
  grGlideShutdown();
  grGlideInit();
  EXPECT_TRUE(grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                           GR_ORIGIN_LOWER_LEFT, 2, 1));
  SetGameState();
}

// A board opened at `scale` on `threads`, keeping unchanged cells or
// drawing every cell of every frame.
inline void OpenBoardKeeping(bool keep, int scale, int threads) {
  grGlideShutdown();
  g_boardConfig = BoardConfig{};
  g_boardConfig.scale = scale;
  g_boardConfig.threads = threads;
  g_boardConfig.keepUnchangedBands = keep;
  ReopenBoard();
}

class BoardTest : public ::testing::Test {
 protected:
  void Open(int scale = 1, bool color16 = false, int threads = 1) {
    grGlideShutdown();
    g_boardConfig = BoardConfig{};
    g_boardConfig.scale = scale;
    g_boardConfig.color16 = color16 || color16_;
    g_boardConfig.threads = threads;
    g_boardConfig.samples = samples_;
    BoardSetDrawnSize(width_, height_);
    g_boardUseReference = false;
    grGlideInit();
    ASSERT_TRUE(grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz,
                             GR_COLORFORMAT_ARGB, GR_ORIGIN_LOWER_LEFT, 2, 1));
    SetGameState();
    grBufferClear(0, 0, 0xFFFF);
  }
  void SetUp() override { Open(); }
  // The size and samples of the boards that Open opens (0 by 0: the
  // scale's), and whether they have the 16-bit look whatever Open is told.
  int width_ = 0, height_ = 0, samples_ = 1;
  bool color16_ = false;
  // `scene(seed)` drawn on the reference path, by the four-wide loops and
  // by the eight-wide ones (where the processor has AVX2), in that order.
  std::vector<Shown> DrawOnEveryPath(void (*scene)(unsigned), unsigned seed) {
    const bool avx2 = g_boardUseAvx2;
    std::vector<Shown> pictures;
    for (int path = 0; path < 3; path++) {
      Open();
      g_boardUseReference = path == 0;
      g_boardUseAvx2 = path == 2 && avx2;
      scene(seed);
      pictures.push_back(SwapAndRead());
    }
    g_boardUseAvx2 = avx2;
    return pictures;
  }
  // ... and the three pictures the same.
  void ExpectEveryPathDrawsTheSame(void (*scene)(unsigned), unsigned seed) {
    std::vector<Shown> pictures = DrawOnEveryPath(scene, seed);
    ASSERT_EQ(pictures[0].px, pictures[1].px) << "seed " << seed << ", four wide";
    ASSERT_EQ(pictures[0].px, pictures[2].px)
        << "seed " << seed << (g_boardUseAvx2 ? ", eight wide" : "");
  }
  void TearDown() override {
    grGlideShutdown();
    g_boardConfig = BoardConfig{};
    g_boardUseReference = false;
  }
};

// ---- Golden pictures ----

inline bool WritePng(const std::string& path, const Shown& s) {
  return WritePngWords(path, s.px.data(), s.w, s.h);
}

inline bool ReadPng(const std::string& path, Shown& s) { return ReadPngWords(path, s.w, s.h, s.px); }

// Compares with tests/golden/NAME.png: every channel within `tolerance`.
inline void ExpectGolden(const Shown& s, const std::string& name, int tolerance = 0) {
  std::string path = std::string(QTX_SOURCE_DIR) + "/tests/golden/" + name + ".png";
  const char* update = std::getenv("QTX_UPDATE_GOLDEN");
  if (update && *update == '1') {
    ASSERT_TRUE(WritePng(path, s)) << path;
  }
  Shown g;
  ASSERT_TRUE(ReadPng(path, g)) << "missing golden picture " << path;
  ASSERT_EQ(g.w, s.w);
  ASSERT_EQ(g.h, s.h);
  long off = 0;
  for (size_t i = 0; i < s.px.size(); i++)
    for (int shift = 0; shift < 24; shift += 8) {
      int a = (s.px[i] >> shift) & 255, b = (g.px[i] >> shift) & 255;
      if (std::abs(a - b) > tolerance) {
        off++;
        break;
      }
    }
  EXPECT_EQ(off, 0) << "pixels differing from " << path;
}
