// The board's triangles and lines: coverage and fill rule, colour
// iteration, the w-buffer, blending, clipping of wild vertices.
#include <random>

#include "tests/board/board_fixture.h"

namespace {

void Tri(const GrVertex& a, const GrVertex& b, const GrVertex& c) {
  guDrawTriangleWithClip(&a, &b, &c);
}

// Blending that adds one to each covered pixel: the picture counts the
// times each pixel was drawn.
void SetCountingState(void) {
  grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO);
  grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
}

TEST_F(BoardTest, FlatAndGouraudTrianglesMatchTheirGoldenPictures) {
  Tri(BV(20, 20, 200, 40, 40, 255), BV(300, 60, 200, 40, 40, 255), BV(120, 400, 200, 40, 40, 255));
  Tri(BV(330, 40, 255, 0, 0, 255), BV(620, 200, 0, 255, 0, 255), BV(400, 460, 0, 0, 255, 255));
  Shown s = SwapAndRead();
  // Flat: one colour inside, nothing outside.
  EXPECT_EQ(s.at(120, 150), 0xC82828u);
  EXPECT_EQ(s.at(10, 10), 0u);
  // Gouraud: each corner's own colour dominates near it.
  EXPECT_GT(s.R(340, 50), 230);
  EXPECT_GT(s.G(600, 197), 200);
  EXPECT_GT(s.B(401, 450), 220);
  ExpectGolden(s, "board_triangles");
}

TEST_F(BoardTest, CoverageOfARectangleIsItsArea) {
  SetCountingState();
  GrVertex a = BV(10, 10, 1, 1, 1, 255), b = BV(110, 10, 1, 1, 1, 255),
           c = BV(110, 60, 1, 1, 1, 255), d = BV(10, 60, 1, 1, 1, 255);
  Tri(a, b, c);
  Tri(c, d, a);
  Shown s = SwapAndRead();
  EXPECT_EQ(s.Count(0x010101), 100 * 50);
  EXPECT_EQ(s.Count(0), 640 * 480 - 100 * 50);
}

// A mesh of triangles with jittered shared vertices, some on pixel centres,
// edges in every direction: every pixel inside is drawn exactly once.
TEST_F(BoardTest, SharedEdgesCoverEachPixelExactlyOnce) {
  SetCountingState();
  std::mt19937 rng(7);
  std::uniform_int_distribution<int> jitter(-40, 40);  // sixteenths
  const int n = 9;
  float gx[n][n], gy[n][n];
  for (int i = 0; i < n; i++)
    for (int j = 0; j < n; j++) {
      bool border = i == 0 || j == 0 || i == n - 1 || j == n - 1;
      gx[i][j] = 100 + 40 * i + (border ? 0 : jitter(rng) / 16.0f);
      gy[i][j] = 60 + 40 * j + (border ? 0 : (j % 2 ? 0.5f : jitter(rng) / 16.0f));
    }
  for (int i = 0; i + 1 < n; i++)
    for (int j = 0; j + 1 < n; j++) {
      GrVertex p = BV(gx[i][j], gy[i][j], 1, 1, 1, 255), q = BV(gx[i + 1][j], gy[i + 1][j], 1, 1, 1, 255),
               r = BV(gx[i + 1][j + 1], gy[i + 1][j + 1], 1, 1, 1, 255),
               t = BV(gx[i][j + 1], gy[i][j + 1], 1, 1, 1, 255);
      if ((i + j) % 2) Tri(p, q, r), Tri(r, t, p);  // both windings, both diagonals
      else Tri(p, t, q), Tri(q, t, r);
    }
  Shown s = SwapAndRead();
  EXPECT_EQ(s.Count(0x010101), 320L * 320);
  EXPECT_EQ(s.Count(0), 640L * 480 - 320L * 320);
}

// The span of a row is exactly the pixels whose centres the edge
// functions put inside (the benchmark counts pixels by it).
TEST_F(BoardTest, RowSpansHoldExactlyTheCoveredPixels) {
  std::mt19937 rng(3);
  std::uniform_int_distribution<int> coord(-800, 11000);  // sixteenths
  BoardState state;
  for (int n = 0; n < 200; n++) {
    GrVertex v[3];
    for (GrVertex& p : v) p = BV(coord(rng) / 16.0f, coord(rng) / 24.0f, 1, 1, 1, 255);
    BoardTri t;
    if (!SetupBoardTri(v[0], v[1], v[2], &state, false, 640, 480, t)) continue;
    for (int py = t.y0; py < t.y1; py++) {
      int xl, xr;
      SpanOfBoardRow(t, py, xl, xr);
      for (int px = t.x0; px < t.x1; px++) {
        bool inside = true;
        for (const BoardEdge& e : t.e)
          inside = inside && e.a * (16 * px + 8) + e.b * (16 * py + 8) + e.c >= e.bias;
        ASSERT_EQ(inside, px >= xl && px < xr) << n << ": " << px << "," << py;
      }
    }
  }
}

// The eight-wide loops walk only rows walkY0..walkY1-1 of a triangle (the
// rows a horizontal edge leaves): every row left out has no pixels, from
// any band's first row, horizontal edges included (coarse coordinates make
// many of them, pointing up and down). Their spans within those rows are
// checked against the edge functions in board_fast_paths_test.cpp.
TEST_F(BoardTest, RowsLeftOutOfTheWalkHaveNoPixels) {
  std::mt19937 rng(5);
  BoardState state;
  int checked = 0, flat = 0;
  for (int n = 0; n < 600; n++) {
    int step = n % 3 == 0 ? 960 : n % 3 == 1 ? 16 : 1;  // sixteenths
    std::uniform_int_distribution<int> coord(-1, 10000 / step);
    GrVertex v[3];
    for (GrVertex& p : v) p = BV(coord(rng) * step / 16.0f, coord(rng) * step / 24.0f, 1, 1, 1, 255);
    BoardTri t;
    if (!SetupBoardTri(v[0], v[1], v[2], &state, false, 640, 480, t)) continue;
    for (const BoardEdge& e : t.e) flat += e.a == 0;
    for (int py = t.y0; py < t.y1; py++) {
      int xl, xr;
      SpanOfBoardRow(t, py, xl, xr);
      if (py < t.walkY0 || py >= t.walkY1)
        ASSERT_EQ(xl, xr) << n << ": row " << py << " left out but has pixels";
      else
        checked += xl < xr;
    }
  }
  EXPECT_GT(checked, 10000);
  EXPECT_GT(flat, 30);
}

TEST_F(BoardTest, TranslucentQuadShowsNoSeamAndNoGap) {
  grBufferClear(0x000000, 0, 0xFFFF);
  GrVertex a = BV(100.3125f, 100.5f, 255, 255, 255, 127), b = BV(400.5f, 120.0625f, 255, 255, 255, 127),
           c = BV(380.75f, 330.5f, 255, 255, 255, 127), d = BV(90.5f, 310.25f, 255, 255, 255, 127);
  Tri(a, b, c);
  Tri(c, d, a);
  Shown s = SwapAndRead();
  // Once blended: 255 * 127 / 255 = 127. Twice would be 190, never 0 inside.
  EXPECT_EQ(s.Count(0x7F7F7F) + s.Count(0), 640L * 480);
  EXPECT_GT(s.Count(0x7F7F7F), 55000);
  for (int y = 130; y < 300; y++) {  // along the shared diagonal
    float t = (y - 100.5f) / (330.5f - 100.5f);
    int x = (int)(100.3125f + t * (380.75f - 100.3125f));
    for (int dx = -3; dx <= 3; dx++) ASSERT_EQ(s.at(x + dx, y), 0x7F7F7Fu) << x + dx << "," << y;
  }
}

TEST_F(BoardTest, DegenerateAndNonFiniteTrianglesDrawNothing) {
  float nan = std::nanf(""), inf = INFINITY;
  Tri(BV(10, 10, 255, 255, 255, 255), BV(200, 200, 255, 255, 255, 255), BV(300, 300, 255, 255, 255, 255));
  Tri(BV(10, 10, 255, 255, 255, 255), BV(10, 10, 255, 255, 255, 255), BV(300, 30, 255, 255, 255, 255));
  Tri(BV(nan, 10, 255, 255, 255, 255), BV(600, 10, 255, 255, 255, 255), BV(300, 400, 255, 255, 255, 255));
  Tri(BV(10, 10, 255, 255, 255, 255), BV(600, inf, 255, 255, 255, 255), BV(300, 400, 255, 255, 255, 255));
  GrVertex bad = BV(300, 400, 255, 255, 255, 255);
  bad.oow = nan;
  Tri(BV(10, 10, 255, 255, 255, 255), BV(600, 10, 255, 255, 255, 255), bad);
  Shown s = SwapAndRead();
  EXPECT_EQ(s.Count(0), 640L * 480);
}

TEST_F(BoardTest, FarVerticesAreClippedWithoutOverflow) {
  SetCountingState();
  // Inside the edge from (100000, 0) to (0, 480): 480 x + 100000 y < 48000000,
  // a right edge, so centres on it are left out.
  Tri(BV(0, 0, 1, 1, 1, 255), BV(100000, 0, 1, 1, 1, 255), BV(0, 480, 1, 1, 1, 255));
  Shown s = SwapAndRead();
  for (int y = 0; y < 480; y++) {
    long expect = 0;
    while (expect < 640 && 480L * (2 * expect + 1) + 100000L * (2 * y + 1) < 96000000L) expect++;
    long got = 0;
    for (int x = 0; x < 640; x++) got += s.at(x, y) == 0x010101u;
    ASSERT_EQ(got, expect) << "row " << y;
  }
  // Vertices at 1e30 in every direction: the whole screen, once.
  grBufferClear(0, 0, 0xFFFF);
  Tri(BV(-1e30f, -1e30f, 1, 1, 1, 255), BV(1e30f, -1e30f, 1, 1, 1, 255), BV(0, 1e30f, 1, 1, 1, 255));
  s = SwapAndRead();
  EXPECT_EQ(s.Count(0x010101), 640L * 480);
}

TEST_F(BoardTest, WBufferKeepsTheNearerPointAndHonoursTheMask) {
  GrVertex a = BV(100, 100, 255, 0, 0, 255, 10), b = BV(300, 100, 255, 0, 0, 255, 10),
           c = BV(200, 300, 255, 0, 0, 255, 10);
  Tri(a, b, c);  // red at w 10
  GrVertex far[3] = {a, b, c};
  for (GrVertex& v : far) v = BV(v.x, v.y, 0, 255, 0, 255, 100);
  Tri(far[0], far[1], far[2]);  // green behind it: hidden
  Shown s = SwapAndRead();
  EXPECT_EQ(s.at(200, 150), 0xFF0000u);

  // Equal depth passes less-or-equal.
  grBufferClear(0, 0, 0xFFFF);
  Tri(a, b, c);
  GrVertex same[3] = {a, b, c};
  for (GrVertex& v : same) v.r = 0, v.b = 255;
  Tri(same[0], same[1], same[2]);
  s = SwapAndRead();
  EXPECT_EQ(s.at(200, 150), 0x0000FFu);

  // With the mask off the near triangle writes no depth: the far one shows.
  grBufferClear(0, 0, 0xFFFF);
  grDepthMask(FXFALSE);
  Tri(a, b, c);
  grDepthMask(FXTRUE);
  Tri(far[0], far[1], far[2]);
  s = SwapAndRead();
  EXPECT_EQ(s.at(200, 150), 0x00FF00u);

  // A clear to 0 (w = 1) is nearer than anything at w 10.
  grBufferClear(0, 0, 0x0000);
  Tri(a, b, c);
  s = SwapAndRead();
  EXPECT_EQ(s.at(200, 150), 0u);
}

// A triangle drawn again over itself at the same w, once in one colour and
// once shaded: less-or-equal lets the second one show everywhere.
void DrawEqualDepthTies(unsigned) {
  for (int shaded = 0; shaded < 2; shaded++) {
    float x = 100.0f + 300.0f * shaded;
    GrVertex a = BV(x, 100, 255, 0, 0, 255), b = BV(x + 200, 100, 255, 0, 0, 255),
             c = BV(x + 100, 300, 255, 0, 0, 255);
    Tri(a, b, c);
    a.r = b.r = c.r = 0;
    a.b = b.b = c.b = 255;
    if (shaded) a.g = 200, b.b = 40, c.g = 90;
    Tri(a, b, c);
  }
}

TEST_F(BoardTest, EqualDepthPassesOnEveryPath) {
  const char* paths[] = {"reference", "four wide", "eight wide"};
  std::vector<Shown> pictures = DrawOnEveryPath(DrawEqualDepthTies, 0);
  for (size_t path = 0; path < pictures.size(); path++) {
    const Shown& s = pictures[path];
    long red = 0, drawn = 0;
    for (uint32_t p : s.px) red += (p & 0xFF0000) != 0, drawn += (p & 0xFFFFFF) != 0;
    EXPECT_EQ(red, 0) << paths[path];
    EXPECT_GT(drawn, 2 * 19000) << paths[path];
    EXPECT_EQ(s.at(200, 150), 0x0000FFu) << paths[path];
  }
}

TEST_F(BoardTest, DepthFollowsOneOverWAcrossTheTriangle) {
  // Two planes crossing: each wins where its w is the smaller.
  Tri(BV(100, 100, 255, 0, 0, 255, 10), BV(500, 100, 255, 0, 0, 255, 100), BV(300, 400, 255, 0, 0, 255, 55));
  Tri(BV(100, 100, 0, 255, 0, 255, 100), BV(500, 100, 0, 255, 0, 255, 10), BV(300, 400, 0, 255, 0, 255, 55));
  Shown s = SwapAndRead();
  EXPECT_EQ(s.at(150, 130), 0xFF0000u);
  EXPECT_EQ(s.at(450, 130), 0x00FF00u);
}

TEST_F(BoardTest, BlendingOverAKnownBackground) {
  struct Case {
    GrAlphaBlendFnc_t src, dst;
    float alpha;
    uint32_t expect;  // (200, 100, 0) over (100, 50, 200)
  } cases[] = {
      {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, 64, 0x7D3F96},  // (200*64+100*191)/255
      {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, 255, 0xC86400},
      {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, 0, 0x6432C8},
      {GR_BLEND_ONE, GR_BLEND_ZERO, 64, 0xC86400},
      {GR_BLEND_ONE, GR_BLEND_ONE, 64, 0xFF96C8},  // clamped at 255
      {GR_BLEND_ZERO, GR_BLEND_ONE, 64, 0x6432C8},
  };
  for (const Case& c : cases) {
    grBufferClear(0x6432C8, 0, 0xFFFF);
    grAlphaBlendFunction(c.src, c.dst, GR_BLEND_ONE, GR_BLEND_ZERO);
    Tri(BV(100, 100, 200, 100, 0, c.alpha), BV(300, 100, 200, 100, 0, c.alpha),
        BV(200, 300, 200, 100, 0, c.alpha));
    Shown s = SwapAndRead();
    EXPECT_EQ(s.at(200, 150), c.expect) << c.src << " " << c.dst << " " << c.alpha;
  }
}

TEST_F(BoardTest, ColourAndAlphaAreClampedTo255) {
  Tri(BV(100, 100, 400, -50, 255, 300), BV(300, 100, 400, -50, 255, 300), BV(200, 300, 400, -50, 255, 300));
  Shown s = SwapAndRead();
  EXPECT_EQ(s.at(200, 150), 0xFF00FFu);
}

TEST_F(BoardTest, LinesAreOnePixelWideAndShadedAlongTheirLength) {
  grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
  GrVertex a = BV(10, 20.5f, 255, 0, 0, 255), b = BV(210, 20.5f, 0, 0, 255, 255);
  grDrawLine(&a, &b);  // horizontal, red to blue
  GrVertex c = BV(400.5f, 50, 0, 255, 0, 255), d = BV(400.5f, 150, 0, 255, 0, 255);
  grDrawLine(&c, &d);  // vertical
  GrVertex e = BV(500, 200, 255, 255, 255, 255), f = BV(600, 300, 255, 255, 255, 255);
  grDrawLine(&e, &f);  // diagonal
  Shown s = SwapAndRead();
  for (int x = 10; x < 210; x++) {
    ASSERT_NE(s.at(x, 20), 0u) << x;
    ASSERT_EQ(s.at(x, 19), 0u);
    ASSERT_EQ(s.at(x, 21), 0u);
  }
  EXPECT_GT(s.R(12, 20), 240);
  EXPECT_GT(s.B(208, 20), 240);
  EXPECT_NEAR(s.R(110, 20), 127, 2);
  for (int y = 50; y < 150; y++) {
    ASSERT_EQ(s.at(400, y), 0x00FF00u) << y;
    ASSERT_EQ(s.at(399, y) | s.at(401, y), 0u);
  }
  for (int x = 501; x < 599; x++) {  // one pixel in each column
    int n = 0;
    for (int y = 190; y < 310; y++) n += s.at(x, y) != 0;
    ASSERT_EQ(n, 1) << x;
  }
  ExpectGolden(s, "board_lines");
}

TEST_F(BoardTest, LinesAreDepthTestedAndBlended) {
  Tri(BV(100, 0, 0, 0, 255, 255, 10), BV(200, 0, 0, 0, 255, 255, 10), BV(150, 400, 0, 0, 255, 255, 10));
  GrVertex a = BV(20, 100.5f, 255, 0, 0, 255, 100), b = BV(300, 100.5f, 255, 0, 0, 255, 100);
  grDrawLine(&a, &b);  // behind the blue triangle where they cross
  GrVertex c = BV(20, 200.5f, 255, 0, 0, 128, 5), d = BV(300, 200.5f, 255, 0, 0, 128, 5);
  grDrawLine(&c, &d);  // in front, half transparent
  Shown s = SwapAndRead();
  EXPECT_EQ(s.at(50, 100), 0xFF0000u);
  EXPECT_EQ(s.at(150, 100), 0x0000FFu);
  EXPECT_EQ(s.at(50, 200), 0x800000u);
  EXPECT_EQ(s.at(150, 200), 0x80007Fu);
}

}  // namespace
