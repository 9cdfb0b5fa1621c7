// A key held as the window loses the focus: SDL releases it on its own,
// the desktop window system does not (the release goes to the window that
// has the focus then), and the game keeps the system's behaviour. The
// releases SDL makes up reach neither the game nor its demo.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/split_lines.h"
#include "tests/xvfb_fixture.h"

namespace {

using xvfb_test::Display;
using xvfb_test::Game;

TEST(FocusKeysWindow, AKeyHeldAsTheFocusGoesIsNotReleasedForTheGame) {
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  xvfb_test::DisplayLibrariesMayLeak quiet;
  Game game(d, {"--record", "demo.txt"});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty());
  ASSERT_EQ(d.Protocol("focus " + window), 0);
  xvfb_test::Wait(300);
  ASSERT_EQ(d.Xdotool("keydown Up"), 0);
  xvfb_test::Wait(300);
  ASSERT_EQ(d.Protocol("focus root"), 0);
  xvfb_test::Wait(300);
  ASSERT_EQ(d.Xdotool("keyup Up"), 0);  // released elsewhere
  xvfb_test::Wait(300);
  ASSERT_EQ(d.Protocol("close " + window), 0);
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();

  // The demo is what reached the game: the key went down and the focus
  // went, with no release of the key in between or after.
  std::vector<std::string> lines = SplitLines(shell_test::ReadFile(game.dir() + "/demo.txt"));
  long down = -1, out = -1;
  for (size_t i = 0; i < lines.size(); i++) {
    const std::string event = lines[i].substr(lines[i].find(' ') + 1);
    if (event == "key down Up") down = static_cast<long>(i);
    if (event == "focus out" && down >= 0 && out < 0) out = static_cast<long>(i);
    EXPECT_NE(event, "key up Up") << "line " << i + 1;
  }
  EXPECT_GE(down, 0) << "the key went down";
  EXPECT_GT(out, down) << "and the focus went while it was held";
}

}  // namespace
