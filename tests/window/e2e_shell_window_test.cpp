// The real window on a virtual X display: it opens on the 3D view, O shows
// the console with the start-up lines, U brings the 3D view back, the 3D
// view is scaled to fit with its shape kept, and Q or the close after
// --frames end the game with code 0.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using xvfb_test::Display;
using xvfb_test::DisplayLibrariesMayLeak;
using xvfb_test::Game;
using xvfb_test::Shot;

// The share of the window's pixels that are white.
double WhiteShare(const Shot& shot) {
  if (!shot.ok()) return -1;
  return static_cast<double>(shot.Count(xvfb_test::White)) / (shot.width * shot.height);
}

bool ColumnsBlack(const Shot& shot, int x0, int x1) {
  return shot.Count(x0, 0, x1, shot.height, [](const unsigned char* p) {
           return !xvfb_test::Black(p);
         }) == 0;
}

TEST(ShellWindow, OShowsTheConsoleUBringsBackThe3DViewAndQQuits) {
  SKIP_WITHOUT_TOOLS();
  Display x;
  ASSERT_FALSE(x.name().empty());
  DisplayLibrariesMayLeak quiet;
  Game game(x, {"--frames", "100000"});
  ASSERT_TRUE(game.started());
  std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty());
  x.Protocol("focus " + window);
  xvfb_test::Wait(1000);
  double shown_3d = WhiteShare(xvfb_test::Screenshot(x, window, game.dir() + "/a.ppm"));
  x.Xdotool("key o");
  xvfb_test::Wait(700);
  double console = WhiteShare(xvfb_test::Screenshot(x, window, game.dir() + "/b.ppm"));
  x.Xdotool("key u");
  xvfb_test::Wait(700);
  double back = WhiteShare(xvfb_test::Screenshot(x, window, game.dir() + "/c.ppm"));
  x.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0);
  EXPECT_NE(game.Output().find("ugh: 1\n"), std::string::npos) << game.Output();
  EXPECT_GE(shown_3d, 0);
  EXPECT_LT(shown_3d, 0.5) << "the 3D view is mostly dark";
  EXPECT_GT(console, 0.8) << "the console is black text on white";
  EXPECT_GE(back, 0);
  EXPECT_LT(back, 0.5);
}

TEST(ShellWindow, TheCloseAfterTheLastFrameEndsTheGameWithCodeZero) {
  SKIP_WITHOUT_TOOLS();
  Display x;
  ASSERT_FALSE(x.name().empty());
  DisplayLibrariesMayLeak quiet;
  Game game(x, {"--frames", "30"});
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.WaitForExit(), 0);
  auto frames = game.Trace();
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back()["frame"], 30);
}

TEST(ShellWindow, TheDisplayIsScaledToFitWithItsShapeKept) {
  SKIP_WITHOUT_TOOLS();
  Display x;
  ASSERT_FALSE(x.name().empty());
  DisplayLibrariesMayLeak quiet;
  Game game(x, {"--frames", "100000", "--size", "900x400"});
  ASSERT_TRUE(game.started());
  std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty());
  x.Protocol("focus " + window);
  // A slow machine may take a while to show its first frames at the new
  // size: look again until the 3D view is there.
  Shot shot;
  for (int i = 0; i < 40; i++) {
    xvfb_test::Wait(250);
    shot = xvfb_test::Screenshot(x, window, game.dir() + "/shot.ppm");
    if (shot.width == 900 && shot.height == 400 && !ColumnsBlack(shot, 190, 710)) break;
  }
  x.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0);
  ASSERT_EQ(shot.width, 900);
  ASSERT_EQ(shot.height, 400);
  // 400 high makes the picture 533 wide, centred: bars of 183 on each side.
  EXPECT_TRUE(ColumnsBlack(shot, 0, 180));
  EXPECT_TRUE(ColumnsBlack(shot, 720, 900));
  EXPECT_FALSE(ColumnsBlack(shot, 190, 710)) << "the 3D view shows between the bars";
}

}  // namespace
