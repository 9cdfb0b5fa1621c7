// The eight-wide loops against the edge functions and the reference path:
// their row spans for every row of every band, and their pictures of the
// kinds of triangle they treat apart (one colour, grey), small and thin
// ones, edges through pixel centres and spans at the screen's right edge.
#include <random>

#include "tests/board/board_fixture.h"

namespace {

TEST(BoardFastSpansTest, FourRowSpansAreTheEdgeFunctionsSpans) {
  if (!g_boardUseAvx2) GTEST_SKIP() << "no AVX2 on this processor";
  std::mt19937 rng(17);
  BoardState state;
  int checked = 0;
  // Coordinates in sixteenths: the screen, a little beyond it, far into the
  // guard band; coarse steps give horizontal edges and pixel centres.
  const int ranges[][2] = {{-160, 10400}, {-4000, 14000}, {-16000000, 16000000}};
  for (int n = 0; n < 3000; n++) {
    const int* range = ranges[n % 3];
    int step = n % 4 == 0 ? 8 : n % 4 == 1 ? 16 * 37 : 1;
    std::uniform_int_distribution<int> coord(range[0] / step, range[1] / step);
    GrVertex v[3];
    for (GrVertex& p : v) p = BV(coord(rng) * step / 16.0f, coord(rng) * step / 22.0f, 1, 1, 1, 255);
    BoardTri t;
    if (!SetupBoardTri(v[0], v[1], v[2], &state, false, 640, 480, t)) continue;
    for (int band = t.y0 / 16 * 16; band < t.y1; band += 16) {
      int y0 = std::max({band, t.y0, t.walkY0}), y1 = std::min({band + 16, t.y1, t.walkY1});
      if (y0 >= y1) continue;
      alignas(16) int xl[16], xr[16];
      BoardRowSpansAvx2(t, y0, y1 - y0, xl, xr);
      for (int py = y0; py < y1; py++) {
        int l, r;
        SpanOfBoardRow(t, py, l, r);
        int i = py - y0;
        ASSERT_EQ(xl[i] < xr[i], l < r) << n << ": row " << py;
        if (l < r) {
          ASSERT_EQ(std::make_pair(xl[i], xr[i]), std::make_pair(l, r)) << n << ": row " << py;
          checked++;
        }
      }
    }
  }
  EXPECT_GT(checked, 20000);
}

// Small and thin triangles of every kind the eight-wide loops tell apart:
// grey or coloured shading, one colour, opaque or translucent, colours
// beyond 0..255; vertices on pixel centres and up to the right edge.
void DrawSmallTriangles(unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> c(-40, 300), w(2, 500), size(0.2f, 12);
  std::uniform_int_distribution<int> at(-8, 660 * 2), kind(0, 3);
  for (int i = 0; i < 3000; i++) {
    // Half-pixel steps put vertices (and so edges) through pixel centres.
    float x = at(rng) / 2.0f, y = at(rng) / 2.0f * 480 / 660, s = size(rng);
    float alpha = i % 2 ? 255 : c(rng);
    int k = kind(rng);
    GrVertex v[3];
    for (GrVertex& p : v) {
      float grey = c(rng);
      switch (k) {
        case 0: p = BV(x, y, grey, grey, grey, alpha, w(rng)); break;                // grey
        case 1: p = BV(x, y, c(rng), c(rng), c(rng), alpha, w(rng)); break;         // coloured
        default: p = BV(x, y, 90, 200, 40, i % 2 ? 255 : 100, w(rng)); break;      // one colour
      }
      x += std::round(size(rng) * 2) / 2 - s / 2;
      y += std::round(size(rng) * 2) / 2 - s / 2;
    }
    guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
  }
}

class BoardFastPathsTest : public BoardTest {};

TEST_F(BoardFastPathsTest, SmallTrianglesDrawWhatTheReferencePathDraws) {
  for (unsigned seed : {1u, 2u})
    ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(DrawSmallTriangles, seed));
}

}  // namespace
