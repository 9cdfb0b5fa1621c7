// The queue lists a triangle only in the bands, and marks only the cells,
// that its part within each band reaches. Long thin triangles across many
// bands (the guide lines, the edges of walls) still get every pixel: drawn
// through the queue, each covers exactly the pixels that the reference path
// covers over the whole screen.
#include <random>

#include "tests/board/board_fixture.h"

namespace {

class BoardBandsTest : public BoardTest {};

TEST_F(BoardBandsTest, ThinTrianglesAcrossBandsGetEveryPixel) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> x(-300, 940), y(-200, 680), width(0.05f, 3);
  std::vector<uint32_t> colour((size_t)g_boardFrame.pitch * 480), reference(colour);
  std::vector<float> depth(colour.size());
  BoardState state;
  state.depthMode = GR_DEPTHBUFFER_DISABLE;
  for (int n = 0; n < 300; n++) {
    // A sliver from one point to another, a fraction of a pixel to three
    // pixels wide, at any slant.
    float ax = x(rng), ay = y(rng), bx = x(rng), by = y(rng), w = width(rng);
    float len = std::hypot(bx - ax, by - ay);
    if (len < 1) continue;
    float nx = -(by - ay) / len * w, ny = (bx - ax) / len * w;
    GrVertex v[3] = {BV(ax, ay, 255, 255, 255, 255), BV(bx, by, 255, 255, 255, 255),
                     BV(bx + nx, by + ny, 255, 255, 255, 255)};
    grBufferClear(0, 0, 0xFFFF);
    guDrawTriangleWithClip(&v[0], &v[1], &v[2]);
    Shown s = SwapAndRead();

    std::fill(reference.begin(), reference.end(), 0u);
    BoardTarget target{reference.data(), nullptr, depth.data(), 640, 480, g_boardFrame.pitch};
    BoardTri t;
    if (SetupBoardTri(v[0], v[1], v[2], &state, false, 640, 480, t))
      RasterBoardTriReference(t, target, 0, 480);
    long missing = 0, extra = 0;
    for (int py = 0; py < 480; py++)
      for (int px = 0; px < 640; px++) {
        bool want = reference[(size_t)py * g_boardFrame.pitch + px] != 0;
        bool got = s.at(px, py) != 0;
        missing += want && !got;
        extra += got && !want;
      }
    ASSERT_EQ(missing, 0) << "sliver " << n << " from " << ax << "," << ay << " to " << bx << ","
                          << by;
    ASSERT_EQ(extra, 0) << "sliver " << n;
  }
}

}  // namespace
