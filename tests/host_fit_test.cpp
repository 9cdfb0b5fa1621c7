// Where the 3D picture goes in the window and at what size the board draws
// it: the fit modes for a table of window sizes, the high-DPI drawable in
// real pixels; and through the real program (headless, its window in
// memory) the picture drawn at the fitted size, a resize between frames,
// --scale fixing the size as it always did.
#include <gtest/gtest.h>

#include <string>

#include "host/fit.h"
#include "host/frame_pacing.h"
#include "tests/png_read.h"
#include "tests/shell_run.h"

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

TEST(HostFit, ModeNames) {
  FitMode m = FitMode::kAspect;
  EXPECT_TRUE(ParseFitMode("integer", m));
  EXPECT_EQ(m, FitMode::kInteger);
  EXPECT_TRUE(ParseFitMode("stretch", m));
  EXPECT_EQ(m, FitMode::kStretch);
  EXPECT_TRUE(ParseFitMode("aspect", m));
  EXPECT_EQ(m, FitMode::kAspect);
  EXPECT_FALSE(ParseFitMode("Aspect", m));
  EXPECT_FALSE(ParseFitMode("", m));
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

// A headless run's last frame (--screenshot) and its trace.
struct Picture {
  int code = -1;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string trace, err;
};

Picture RunAndShoot(const std::string& options, const std::string& script = "") {
  Picture p;
  std::string dir = shell_test::MakeFolder();
  std::ofstream(dir + "/input.txt") << script;
  shell_test::Outcome o = shell_test::RunProgram(
      dir, "--headless --frames 40 --frame-ms 20 --seed 3 --input input.txt --trace trace.tsv "
           "--screenshot shot.png " + options);
  p.code = o.code, p.err = o.err;
  if (!ReadPngPixels(dir + "/shot.png", PNG_FORMAT_BGRA, p.w, p.h, p.px)) p.w = p.h = 0;
  p.trace = shell_test::ReadFile(dir + "/trace.tsv");
  shell_test::RemoveFolder(dir);
  return p;
}

TEST(HostFit, TheBoardDrawsAtTheFittedSizeOfTheWindow) {
  const struct {
    const char* options;
    int w, h;
  } cases[] = {
      {"", 640, 480},
      {"--size 900x400", 533, 400},
      {"--size 1440x1080 --fit aspect", 1440, 1080},
      {"--size 1400x1000 --fit integer", 1280, 960},
      {"--size 900x400 --fit stretch", 900, 400},
      {"--size 900x400 --scale 2", 1280, 960},  // the scale fixes the size
      {"--size 900x400 --aa 2", 533, 400},
  };
  for (const auto& c : cases) {
    Picture p = RunAndShoot(c.options);
    EXPECT_EQ(p.code, 0) << c.options << ": " << p.err;
    EXPECT_EQ(p.w, c.w) << c.options;
    EXPECT_EQ(p.h, c.h) << c.options;
  }
}

TEST(HostFit, HeadlessFramesReachNoWindowSoTheirIntervalsAreNotMeasured) {
  Picture p = RunAndShoot("--frame-stats");
  EXPECT_EQ(p.code, 0);
  EXPECT_NE(p.err.find("frame intervals: too few frames were shown in a window"), std::string::npos)
      << p.err;
}

TEST(HostFit, AResizeBetweenFramesKeepsTheGameAndDrawsAtTheNewSize) {
  // Resized in frame 10 to 1000x600; the same game as one in that window
  // from the start: the same trace and the same last picture, at 800x600.
  const char* play = "2 key down C\n3 key up C\n";
  Picture resized = RunAndShoot("", std::string(play) + "10 size 1000 600\n");
  Picture big = RunAndShoot("--size 1000x600", play);
  ASSERT_EQ(resized.code, 0) << resized.err;
  EXPECT_EQ(resized.w, 800);
  EXPECT_EQ(resized.h, 600);
  EXPECT_TRUE(resized.trace == big.trace) << "the resize changed the game";
  EXPECT_TRUE(resized.px == big.px) << "the picture after the resize differs";
  // And back: the picture of a game that never left 640x480.
  Picture back = RunAndShoot("", std::string(play) + "10 size 1000 600\n20 size 640 480\n");
  Picture small = RunAndShoot("", play);
  EXPECT_EQ(back.w, 640);
  EXPECT_TRUE(back.px == small.px);
}

}  // namespace
