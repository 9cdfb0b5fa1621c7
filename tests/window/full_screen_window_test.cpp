// Full screen on a 1920x1080 monitor (a virtual display with a window
// manager, whose part the full screen is): Alt+Enter fills the screen,
// the game is drawn at the screen's own size as its largest 4:3 picture,
// 1440x1080, between black bars, exactly the board's picture of that
// frame (not a 640x480 one stretched); Alt+Enter again gives the window
// back its place and size.
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

bool ColumnsBlack(const Shot& s, int x0, int x1) {
  return s.Count(x0, 0, x1, s.height, Black) == (long)(x1 - x0) * s.height;
}

TEST(FullScreenWindow, AltEnterShowsTheGameDrawnAtTheScreensSizeAndBackRestoresTheWindow) {
  SKIP_WITHOUT_TOOLS();
  Display x("1920x1080");
  ASSERT_FALSE(x.name().empty());
  WindowManager wm(x);
  if (!wm.running()) GTEST_SKIP() << "needs openbox (tools/setup)";
  DisplayLibrariesMayLeak quiet;
  // The game starts paused: its picture stands still (without the words
  // over it, which are the window's only).
  Game game(x, {"--frames", "100000", "--frame-ms", "16", "--screenshot", "last.png",
                "--no-hints"});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  ASSERT_EQ(x.Xdotool("windowactivate --sync " + window), 0);
  Wait(500);
  const std::vector<int> windowed = x.Geometry(window);
  ASSERT_EQ(windowed.size(), 4u);
  EXPECT_EQ(windowed[2], 640);
  EXPECT_EQ(windowed[3], 480);

  auto alt_enter = [&] { x.Xdotool("key --window " + window + " alt+Return"); };
  auto geometry_becomes = [&](std::vector<int> want) {
    for (int i = 0; i < 40 && x.Geometry(window) != want; i++) Wait(250);
    return x.Geometry(window);
  };
  alt_enter();
  EXPECT_EQ(geometry_becomes({0, 0, 1920, 1080}), (std::vector<int>{0, 0, 1920, 1080}));
  alt_enter();
  EXPECT_EQ(geometry_becomes(windowed), windowed) << "the window's place and size come back";
  // Full screen again, to stay there to the end: the last frame is the
  // board's picture at 1440x1080.
  alt_enter();
  geometry_becomes({0, 0, 1920, 1080});
  Shot shot = StillScreenshot(x, window, game.dir() + "/full.ppm");
  x.Xdotool("key --window " + window + " q");
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();

  ASSERT_EQ(shot.width, 1920);
  ASSERT_EQ(shot.height, 1080);
  EXPECT_TRUE(ColumnsBlack(shot, 0, 240));
  EXPECT_TRUE(ColumnsBlack(shot, 1680, 1920));
  const Shot last = ReadPicture(game.dir() + "/last.png");
  ASSERT_TRUE(last.ok());
  ASSERT_EQ(last.width, 1440);
  ASSERT_EQ(last.height, 1080);
  long differ = 0;
  for (int y = 0; y < 1080; y++)
    for (int i = 0; i < 1440 * 3; i++) differ += shot.At(240, y)[i] != last.At(0, y)[i];
  EXPECT_EQ(differ, 0) << "bytes of the full screen's picture that differ from the board's";
  EXPECT_GT(last.Count(Grey), 10000) << "the arena shows";
}

TEST(FullScreenWindow, TheGameStartsInFullScreenWhenAskedAndMeasuresItsFrames) {
  SKIP_WITHOUT_TOOLS();
  Display x("1920x1080");
  ASSERT_FALSE(x.name().empty());
  WindowManager wm(x);
  if (!wm.running()) GTEST_SKIP() << "needs openbox (tools/setup)";
  DisplayLibrariesMayLeak quiet;
  // 200 frames, the window closed after the last: some 140 intervals past
  // the first second's 60 frames.
  Game game(x, {"--frames", "200", "--full-screen", "--frame-stats"});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  std::vector<int> g;
  for (int i = 0; i < 40 && (g = x.Geometry(window)) != std::vector<int>{0, 0, 1920, 1080}; i++)
    Wait(100);
  EXPECT_EQ(g, (std::vector<int>{0, 0, 1920, 1080}));
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  int count = 0;
  double median = 0, p99 = 0;
  const std::string err = game.Errors();
  const size_t at = err.find("frame intervals: ");
  ASSERT_NE(at, std::string::npos) << err;
  ASSERT_EQ(std::sscanf(err.c_str() + at, "frame intervals: %d, median %lf ms, 99th percentile %lf",
                        &count, &median, &p99),
            3)
      << err;
  EXPECT_GT(count, 100);
  EXPECT_LE(count, 141);
  EXPECT_LE(median, p99);
  EXPECT_GT(median, 10.0) << "the frames keep the window's 60 Hz pace";
}

}  // namespace
