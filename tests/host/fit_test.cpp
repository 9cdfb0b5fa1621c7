// Where the 3D picture goes in the window and at what size the board draws
// it: the fit modes for a table of window sizes, the high-DPI drawable in
// real pixels (also through the host's display, and a board that follows
// it changing its size between frames); and the figures of the frame
// intervals.
#include <gtest/gtest.h>

#include <vector>

#include "board/board.h"
#include "board/display_port.h"
#include "host/fit.h"
#include "host/frame_pacing.h"
#include "host/host.h"
#include "host/window_layer.h"

namespace {

TEST(HostFit, ThePicturesPlaceForEachModeAndWindowSize) {
  const struct {
    int w, h;
    FitMode mode;
    FitRect place;
  } cases[] = {
      {640, 480, FitMode::kAspect, {0, 0, 640, 480}},
      {1920, 1080, FitMode::kAspect, {240, 0, 1440, 1080}},   // bars beside
      {3840, 2160, FitMode::kAspect, {480, 0, 2880, 2160}},
      {1000, 1000, FitMode::kAspect, {0, 125, 1000, 750}},    // bars above and below
      {901, 401, FitMode::kAspect, {183, 0, 534, 401}},       // odd sizes round down
      {1920, 1080, FitMode::kInteger, {320, 60, 1280, 960}},  // twice 640x480
      {3840, 2160, FitMode::kInteger, {640, 120, 2560, 1920}},
      {1279, 959, FitMode::kInteger, {319, 239, 640, 480}},
      {500, 300, FitMode::kInteger, {50, 0, 400, 300}},  // smaller than 640x480: as aspect
      {1920, 1080, FitMode::kStretch, {0, 0, 1920, 1080}},
      {0, 0, FitMode::kAspect, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    FitRect r = FitPicture(c.w, c.h, c.mode);
    EXPECT_EQ(r.x, c.place.x) << c.w << "x" << c.h << " mode " << (int)c.mode;
    EXPECT_EQ(r.y, c.place.y) << c.w << "x" << c.h << " mode " << (int)c.mode;
    EXPECT_EQ(r.w, c.place.w) << c.w << "x" << c.h << " mode " << (int)c.mode;
    EXPECT_EQ(r.h, c.place.h) << c.w << "x" << c.h << " mode " << (int)c.mode;
  }
}

TEST(HostFit, AHighDpiWindowIsFittedInItsRealPixels) {
  // 960x540 units shown in 1920x1080 pixels: the picture is 1440x1080.
  FitRect r = FitPictureInPixels(960, 540, 960, 540, 1920, 1080, FitMode::kAspect);
  EXPECT_EQ(r.w, 1440);
  EXPECT_EQ(r.h, 1080);
  EXPECT_EQ(r.x, 240);
  // The client area the game is told of (a demo's) in the same units.
  r = FitPictureInPixels(800, 600, 960, 540, 1920, 1080, FitMode::kStretch);
  EXPECT_EQ(r.w, 1600);
  EXPECT_EQ(r.h, 1200);
  r = FitPictureInPixels(1000, 750, 1000, 750, 1000, 750, FitMode::kAspect);
  EXPECT_EQ(r.w, 1000);
}

TEST(HostFramePacing, MedianAndNinetyNinthPercentileByNearestRank) {
  std::vector<double> none;
  EXPECT_EQ(PacingOf(none).intervals, 0);
  // 98 steady intervals and two late ones: the 99th percentile is the
  // 99th of 100 in order, the first late one.
  std::vector<double> ms(98, 16.7);
  ms.push_back(25.0);
  ms.push_back(40.0);
  FramePacing p = PacingOf(ms);
  EXPECT_EQ(p.intervals, 100);
  EXPECT_DOUBLE_EQ(p.median_ms, 16.7);
  EXPECT_DOUBLE_EQ(p.p99_ms, 25.0);
  EXPECT_DOUBLE_EQ(p.max_ms, 40.0);
  EXPECT_NEAR(p.rate_fps, 100 * 1000.0 / (98 * 16.7 + 65), 1e-9);
  std::vector<double> one = {12.5};
  p = PacingOf(one);
  EXPECT_DOUBLE_EQ(p.median_ms, 12.5);
  EXPECT_DOUBLE_EQ(p.p99_ms, 12.5);
}

// A window system whose client area is 960x540 of its units and, on a
// high-DPI desktop, `g_pixels` real pixels.
int g_pixels[2] = {1920, 1080};
bool HighDpiDrawable(int& units_w, int& units_h, int& pixels_w, int& pixels_h) {
  units_w = 960, units_h = 540, pixels_w = g_pixels[0], pixels_h = g_pixels[1];
  return true;
}

class HostDisplay : public ::testing::Test {
 protected:
  void SetUp() override {
    backend_ = HeadlessBackend();
    backend_.drawable_size = HighDpiDrawable;
    UseBackendForTests(&backend_);
    g_platformConfig = PlatformConfig{};
    ConsoleClear(960, 540);  // the client area the game is told of, in units
    SetDisplayPort(&kHostDisplay);
  }
  void TearDown() override {
    grGlideShutdown();
    g_boardConfig = BoardConfig{};
    SetDisplayPort(nullptr);
    UseBackendForTests(nullptr);
    g_platformConfig = PlatformConfig{};
    ConsoleClear(640, 480);
    g_pixels[0] = 1920, g_pixels[1] = 1080;
  }
  Backend backend_;
};

TEST_F(HostDisplay, TheDrawSizeIsTheFitInTheDrawablesRealPixels) {
  int w = 0, h = 0;
  ASSERT_TRUE(DisplayDrawSize(w, h));
  EXPECT_EQ(w, 1440) << "not 720: the logical window's";
  EXPECT_EQ(h, 1080);
  g_platformConfig.fit = FitMode::kStretch;
  ASSERT_TRUE(DisplayDrawSize(w, h));
  EXPECT_EQ(w, 1920);
  EXPECT_EQ(h, 1080);
}

TEST_F(HostDisplay, ABoardThatFollowsTheDisplayTakesANewSizeBetweenFrames) {
  g_boardConfig.followDisplay = true;
  grGlideInit();
  ASSERT_TRUE(grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                           GR_ORIGIN_LOWER_LEFT, 2, 1));
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  grBufferClear(0x102030, 0, 0xFFFF);
  grBufferSwap(0);
  ASSERT_TRUE(BoardReadFront(px, w, h));
  EXPECT_EQ(w, 1440);
  EXPECT_EQ(h, 1080);
  // The window goes to a 4K screen's pixels: the next frame is drawn there.
  g_pixels[0] = 3840, g_pixels[1] = 2160;
  grBufferClear(0x102030, 0, 0xFFFF);
  grBufferSwap(0);
  ASSERT_TRUE(BoardReadFront(px, w, h));
  EXPECT_EQ(w, 2880);
  EXPECT_EQ(h, 2160);
  EXPECT_EQ(px[(size_t)w * h - 1], 0x102030u);
}

}  // namespace
