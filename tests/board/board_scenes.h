// Random frames of the game's kind for the board tests, in the game's
// 640x480 screen: drawn at every size, on every path, they must agree.
#pragma once
#include <random>

#include "tests/board/board_fixture.h"

// A frame of the game's kind with random geometry: Gouraud triangles,
// translucent and opaque, at random depths (some crossing), lines and two
// text cells, with vertices also off the screen.
inline void DrawRandomScene(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-100, 740), y(-100, 580), c(0, 255), w(2, 500);
  auto snap = [](float v) { return std::round(v * 16) / 16; };
  for (int i = 0; i < 300; i++) {
    GrVertex v[3];
    float alpha = i % 3 ? c(rng) : 255;
    for (GrVertex& p : v) p = BV(snap(x(rng)), snap(y(rng)), c(rng), c(rng), c(rng), alpha, w(rng));
    guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
  }
  for (int i = 0; i < 6; i++) {
    GrVertex a = BV(snap(x(rng)), snap(y(rng)), 255, 0, 0, 255, w(rng));
    GrVertex b = BV(snap(x(rng)), snap(y(rng)), 0, 255, 255, 0, w(rng));
    grDrawLine(&a, &b);
  }
  GrMipMapId_t id = AllocCharTexture();
  std::vector<uint16_t> px(128 * 128);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)((i * 2654435761u) >> 7);
  guTexDownloadMipMap(id, px.data(), nullptr);
  SetTextState();
  guTexSource(id);
  DrawCell(10, 400, 32, 32);
  DrawCell(200, 150, 128, 128, 0.5f);
  guTexSource(GR_NULL_MIPMAP_HANDLE);
  SetGameState();
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
}

// Over the random scene: faces of one colour each, as the bricks draw
// them (opaque, translucent and clear, and colour or alpha beyond 0..255),
// and a texture clamped at its borders, read beyond them.
inline void DrawMoreStates(unsigned seed) {
  DrawRandomScene(seed);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> x(-100, 740), y(-100, 580), w(2, 500);
  auto snap = [](float v) { return std::round(v * 16) / 16; };
  const float flat[][4] = {{40, 200, 90, 255}, {250, 10, 128, 100}, {0, 0, 255, 0},
                           {300, -20, 77, 130}, {5, 6, 7, 400},    {128, 128, 128, 254}};
  for (int i = 0; i < 240; i++) {
    const float* k = flat[i % 6];
    GrVertex v[3];
    for (GrVertex& p : v) p = BV(snap(x(rng)), snap(y(rng)), k[0], k[1], k[2], k[3], w(rng));
    guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
  }
  GrMipMapId_t id = guTexAllocateMemory(
      GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 128, 128, GR_TEXFMT_ARGB_1555, GR_MIPMAP_DISABLE,
      GR_LOD_128, GR_LOD_128, GR_ASPECT_1x1, GR_TEXTURECLAMP_CLAMP, GR_TEXTURECLAMP_CLAMP,
      GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR, 0.0f, FXFALSE);
  std::vector<uint16_t> px(128 * 128);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)((i * 40503u) >> 3);
  guTexDownloadMipMap(id, px.data(), nullptr);
  SetTextState();
  guTexSource(id);
  const float xs[4] = {300, 420, 430, 290}, ys[4] = {300, 310, 200, 190};
  const float s[4] = {-60, 330, 300, -20}, t[4] = {-40, -10, 290, 310}, z[4] = {2, 3, 4, 2};
  DrawTexturedQuad(xs, ys, s, t, z);
  guTexSource(GR_NULL_MIPMAP_HANDLE);
  SetGameState();
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
}
