// The mean of a pixel's N by N samples, rounded to nearest: (sum + N*N/2)
// / (N*N) a channel, for every channel value and each count of the pixel's
// samples that a corner can cover. (A white edge over black divides
// exactly by 3 and 4 and shows no rounding; most of these do not.)
#include "tests/board/board_fixture.h"

namespace {

using SampleMeanTest = BoardTest;

TEST_F(SampleMeanTest, APartlyCoveredPixelShowsItsSamplesMeanRoundedToNearest) {
  for (int n = 2; n <= 4; n++)
    for (int kx = 1; kx < n; kx++)
      for (int ky = 1; ky < n; ky++) {
        // 256 rectangles of grey c, c from 0 to 255, over black: each
        // covers pixel (x, y) whole, kx of the n sample columns of x + 1
        // and ky of the n sample rows of y + 1 (its edges between the
        // centres of samples).
        samples_ = n;
        Open();
        grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
        grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
        auto place = [](int c, int& x, int& y) { x = 2 + 9 * (c % 64), y = 2 + 10 * (c / 64); };
        for (int c = 0; c < 256; c++) {
          int x, y;
          place(c, x, y);
          float g = (float)c, x0 = (float)x, y0 = (float)y;
          float x1 = x0 + 1 + (float)kx / (float)n, y1 = y0 + 1 + (float)ky / (float)n;
          GrVertex a = BV(x0, y0, g, g, g, 255), b = BV(x1, y0, g, g, g, 255),
                   d = BV(x1, y1, g, g, g, 255), e = BV(x0, y1, g, g, g, 255);
          guDrawTriangleWithClip(&a, &b, &d);
          guDrawTriangleWithClip(&d, &e, &a);
        }
        Shown s = SwapAndRead();
        ASSERT_EQ(s.w, 640);
        auto mean = [n](int covered, int c) { return (covered * c + n * n / 2) / (n * n); };
        for (int c = 0; c < 256; c++) {
          int x, y;
          place(c, x, y);
          const std::string what = std::to_string(n) + "x" + std::to_string(n) +
                                   " samples, grey " + std::to_string(c) + ", corner " +
                                   std::to_string(kx) + "x" + std::to_string(ky);
          ASSERT_EQ(s.at(x, y), 0x010101u * c) << what;
          ASSERT_EQ(s.at(x + 1, y), 0x010101u * mean(kx * n, c)) << what;
          ASSERT_EQ(s.at(x, y + 1), 0x010101u * mean(n * ky, c)) << what;
          ASSERT_EQ(s.at(x + 1, y + 1), 0x010101u * mean(kx * ky, c)) << what;
          ASSERT_EQ(s.at(x + 2, y) | s.at(x, y + 2), 0u) << what;
        }
      }
}

}  // namespace
