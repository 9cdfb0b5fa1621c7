// The game's window on the desktop: its class is the app id, which the
// desktop entry names as its StartupWMClass, so that task bars give it the
// entry and its icon; and it carries its own icon, read from the game's data
// folder, at the size the window's icon is made (64 by 64).
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

TEST(XvfbWindow, TheWindowIsNamedForItsDesktopEntryAndHasItsIcon) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  if (!OnPath("xprop")) GTEST_SKIP() << "needs xprop (tools/setup)";
  Game game(display, {"--frames", "1000000"});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << "no window titled \"Quibbletronix\"\n" << game.Errors();

  std::string wm_class, icon;
  ASSERT_EQ(display.Run("xprop -id " + window + " WM_CLASS", &wm_class), 0);
  EXPECT_EQ(wm_class,
            "WM_CLASS(STRING) = \"org.quibbletronix.Quibbletronix\", "
            "\"org.quibbletronix.Quibbletronix\"\n");
  // The icon property's first two numbers are its width and height.
  ASSERT_EQ(display.Run("xprop -id " + window +
                            " -notype -f _NET_WM_ICON 32c ' = $0 by $1\\n' _NET_WM_ICON",
                        &icon),
            0);
  EXPECT_EQ(icon, "_NET_WM_ICON = 64 by 64\n");
}

}  // namespace
