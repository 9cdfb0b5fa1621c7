// The game in a real window on a virtual display, played as a player plays
// it, with every step checked on screenshots of the window: the paused
// start view, the ball moving after P, the console after O and the 3D view
// again after U, the mouse after the focus went away and came back, the
// view's shape in a resized window, Q; and the close request of the window
// manager protocol.
#include <algorithm>
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

// Where the game draws on its 640 by 480 view (rows from the top): the
// pause sign's 128-pixel cell in the middle, the score's six 32-pixel
// cells along the top.
const int kPauseX0 = 256, kPauseY0 = 176, kPauseX1 = 384, kPauseY1 = 304;
const int kScoreCell = 32;

struct Box {
  int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

Box GreyBox(const Shot& s) {
  Box b;
  for (int y = 0; y < s.height; y++)
    for (int x = 0; x < s.width; x++)
      if (Grey(s.At(x, y))) {
        b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
        b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
      }
  return b;
}

long Differing(const Shot& a, const Shot& b) {
  if (!a.ok() || !b.ok() || a.width != b.width || a.height != b.height) return -1;
  long n = 0;
  for (size_t i = 0; i < a.rgb.size(); i += 3)
    n += a.rgb[i] != b.rgb[i] || a.rgb[i + 1] != b.rgb[i + 1] || a.rgb[i + 2] != b.rgb[i + 2];
  return n;
}

TEST(XvfbWindow, APlayerStartsPlaysLooksAtTheConsoleResizesAndQuits) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  Game game(display, {"--frames", "1000000"});
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  auto shot = [&](const char* name) {
    return Screenshot(display, window, game.dir() + "/" + name);
  };
  auto shot_when = [&](const char* name, auto test) {
    return ScreenshotWhen(display, window, game.dir() + "/" + name, test);
  };
  auto sign_of = [](const Shot& s) {
    return s.Count(kPauseX0, kPauseY0, kPauseX1, kPauseY1, Gold);
  };
  const long kWhole = 640 * 480;

  // The start: paused, the pause sign in the middle, the score 0 in the
  // last of its six cells, the arena around them; and nothing moves.
  Shot start = shot_when("start.ppm", [&](const Shot& s) { return sign_of(s) > 2000; });
  ASSERT_TRUE(start.ok());
  ASSERT_EQ(start.width, 640);
  ASSERT_EQ(start.height, 480);
  long sign = sign_of(start);
  EXPECT_GT(sign, 2000) << "the pause sign";
  EXPECT_GT(start.Count(5 * kScoreCell, 0, 6 * kScoreCell, kScoreCell, Gold), 100) << "the 0";
  EXPECT_EQ(start.Count(0, 0, 5 * kScoreCell, kScoreCell, Gold), 0) << "five blanks before it";
  EXPECT_GT(start.Count(Grey), 640 * 480 / 10) << "the arena's walls";
  Wait(400);
  EXPECT_EQ(Differing(start, shot("still.ppm")), 0) << "nothing moves while paused";

  // P: the sign goes and the ball flies.
  display.Xdotool("key p");
  Shot playing = shot_when("playing.ppm", [&](const Shot& s) { return sign_of(s) < sign / 4; });
  EXPECT_LT(sign_of(playing), sign / 4) << "the pause sign is gone";
  Wait(400);
  Shot later = shot("later.ppm");
  EXPECT_GT(Differing(playing, later), 30) << "the ball moved between the two screenshots";

  // O: the console, white with the start-up lines in black; U: the 3D view.
  display.Xdotool("key o");
  auto mostly_white = [&](const Shot& s) { return s.Count(White) > kWhole * 8 / 10; };
  Shot console = shot_when("console.ppm", mostly_white);
  ASSERT_TRUE(console.ok());
  EXPECT_TRUE(mostly_white(console));
  EXPECT_GT(console.Count(Dark), 500) << "the text";
  EXPECT_EQ(console.Count(Gold), 0) << "no 3D view";
  display.Xdotool("key u");
  auto hardly_white = [&](const Shot& s) { return s.Count(White) < kWhole / 10; };
  Shot back = shot_when("back.ppm", hardly_white);
  ASSERT_TRUE(back.ok());
  EXPECT_TRUE(hardly_white(back));
  EXPECT_GT(back.Count(5 * kScoreCell, 0, 6 * kScoreCell, kScoreCell, Gold), 50);

  // The focus goes to another window: the game pauses. It comes back, P
  // plays again, and the mouse still steers the paddle (read from the
  // trace at the end).
  EXPECT_EQ(display.Protocol("focus root"), 0);
  Wait(500);
  EXPECT_EQ(display.Protocol("focus " + window), 0);
  Shot paused = shot_when("paused.ppm", [&](const Shot& s) { return sign_of(s) > 2000; });
  EXPECT_GT(sign_of(paused), 2000) << "the pause sign after the focus went";
  display.Xdotool("key p");
  Wait(500);
  display.Xdotool("mousemove_relative -- 20 0");
  Wait(500);

  // A wide window: the view keeps its 4:3 shape, centred between black
  // bars, and its picture is the same one scaled.
  display.Xdotool("windowmove " + window + " 0 0");
  display.Xdotool("windowsize " + window + " 1000 500");
  const int view_w = 500 * 4 / 3, view_x = (1000 - view_w) / 2;
  auto not_black = [](const unsigned char* p) { return !Black(p); };
  auto left_bar = [&](const Shot& s) { return s.Count(0, 0, view_x - 1, 500, not_black); };
  auto right_bar = [&](const Shot& s) {
    return s.Count(view_x + view_w + 1, 0, 1000, 500, not_black);
  };
  Shot wide = shot_when("wide.ppm", [&](const Shot& s) {
    return s.width == 1000 && s.height == 500 && left_bar(s) == 0 && right_bar(s) == 0 &&
           s.Count(Grey) > 0;
  });
  ASSERT_TRUE(wide.ok());
  ASSERT_EQ(wide.width, 1000);
  ASSERT_EQ(wide.height, 500);
  EXPECT_EQ(left_bar(wide), 0) << "the bar on the left";
  EXPECT_EQ(right_bar(wide), 0) << "the bar on the right";
  Box narrow_box = GreyBox(back), wide_box = GreyBox(wide);
  const double sx = view_w / 640.0, sy = 500 / 480.0;
  EXPECT_NEAR(wide_box.x0, view_x + narrow_box.x0 * sx, 4);
  EXPECT_NEAR(wide_box.x1, view_x + narrow_box.x1 * sx, 4);
  EXPECT_NEAR(wide_box.y0, narrow_box.y0 * sy, 4);
  EXPECT_NEAR(wide_box.y1, narrow_box.y1 * sy, 4);

  display.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  auto trace = game.Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back()["pause"], 0);
  EXPECT_EQ(trace.back()["paddle_x"], 20) << "the pointer's 20 counts after the focus came back";
  EXPECT_EQ(display.Xdotool("search --name '^Quibbletronix$'"), 1) << "the window is gone";
}

TEST(XvfbWindow, TheWindowManagersCloseRequestEndsTheGameWithCodeZero) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  // No key is pressed and the frame limit is far off: only the close
  // request, through the window's destruction and the quit message, ends
  // this game.
  Game game(display, {"--frames", "1000000", "--frame-ms", "16"});
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  Wait(800);
  ASSERT_EQ(display.Protocol("close " + window), 0);
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  auto trace = game.Trace();
  ASSERT_GT(trace.size(), 10u) << "frames ran before the close";
  // The trace was closed whole: its last line has every column.
  EXPECT_EQ(trace.back().size(), trace.front().size());
  EXPECT_EQ(trace.back()["frame"], trace.size() - 1);
}

}  // namespace
