// The eight-wide loops' row spans against the edge functions' spans, for
// every row of every band, from small triangles to ones reaching the guard
// band (where the bounds' numerators are largest), with horizontal edges
// and vertices on pixel centres.
#include <random>

#include "tests/board_fixture.h"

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

}  // namespace
