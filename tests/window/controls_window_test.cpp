// The mouse in the real window: a virtual X display, the pointer moved and
// clicked as a player would, the game's trace read afterwards.
#include <gtest/gtest.h>

#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using xvfb_test::Wait;

TEST(ControlsWindow, ThePointerSteersThePaddleAndTheRightButtonTheCamera) {
  if (!xvfb_test::OnPath("Xvfb") || !xvfb_test::OnPath("xdotool"))
    GTEST_SKIP() << "needs Xvfb and xdotool";
  xvfb_test::Display display;
  ASSERT_FALSE(display.name().empty()) << "the virtual display did not start";

  // The script leaves the pause.
  xvfb_test::Game game(display, {"--frames", "3000"}, "2 key down p\n3 key up p\n");
  ASSERT_TRUE(game.started());
  // Not found when the game ended before its window was seen.
  const bool shown = !game.FindWindow().empty();
  Wait(700);  // the pause is left in the first frames
  display.Xdotool("mousemove_relative -- 15 0");
  Wait(300);
  display.Xdotool("mousemove_relative -- 0 -10");
  Wait(300);
  display.Xdotool("mousedown 3");
  Wait(300);
  display.Xdotool("mousemove_relative -- 20 0");
  Wait(300);
  display.Xdotool("mouseup 3");
  Wait(300);
  display.Xdotool("key q");
  EXPECT_GE(game.WaitForExit(), 0) << "the game did not end on Q";

  auto rows = game.Trace();
  SCOPED_TRACE((game.Output() + game.Errors()).substr(0, 2000));
  EXPECT_TRUE(shown) << "no window titled \"Quibbletronix\"";
  ASSERT_GE(rows.size(), 1u);
  // The last line has every column.
  ASSERT_EQ(rows.back().size(), rows.front().size());
  EXPECT_EQ(rows.back()["pause"], 0);
  EXPECT_EQ(rows.back()["paddle_x"], 15) << "right by the pointer's 15 counts";
  EXPECT_EQ(rows.back()["paddle_y"], 10) << "pushed away: up";
  EXPECT_EQ(rows.back()["cam_yaw"], 43) << "turned right with the right button";
}

}  // namespace
