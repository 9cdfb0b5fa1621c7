// The Windows program's window where the settings put it, under Wine on a
// virtual display: its client area at the place and size the file gives,
// the full screen and back to that same place and size, and nothing
// written back by a run that changed nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/wine/wine_fixture.h"
#include "tests/xvfb_fixture.h"

namespace {

class WineWindowPlace : public wine_test::WineTest {};

// The client area's top left on the screen and its size, as the X server
// has them; empty when it cannot tell.
std::vector<int> ClientArea(const xvfb_test::Display& d, const std::string& window) {
  std::string out;
  int x, y, w, h;
  if (d.Run("xwininfo -id " + window, &out) != 0) return {};
  const size_t at = out.find("Absolute upper-left X:");
  if (at == std::string::npos ||
      std::sscanf(out.c_str() + at,
                  "Absolute upper-left X: %d Absolute upper-left Y: %d Relative upper-left X: "
                  "%*d Relative upper-left Y: %*d Width: %d Height: %d",
                  &x, &y, &w, &h) != 4)
    return {};
  return {x, y, w, h};
}

TEST_F(WineWindowPlace, TheWindowOpensWhereTheSettingsSayAndComesBackFromTheFullScreen) {
  SKIP_WITHOUT_TOOLS();
  if (!xvfb_test::OnPath("xwininfo")) GTEST_SKIP() << "needs xwininfo (tools/setup)";
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  // Wine takes the path as one on the drive of the Unix root.
  const std::string file = dir_ + "/settings.ini";
  const std::string settings = "window_place = 100,120\nwindow_size = 500x400\n";
  std::ofstream(file) << settings;
  xvfb_test::Game game(x, {"--config", file, "--frames", "100000"}, nullptr,
                       {wine_test::kWine, wine_test::kProgram});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << "no window titled Quibbletronix";
  const std::vector<int> placed = {100, 120, 500, 400};
  auto area_becomes = [&](const std::vector<int>& want) {
    std::vector<int> now;
    for (int i = 0; i < 40 && (now = ClientArea(x, window)) != want; i++) xvfb_test::Wait(250);
    return now;
  };
  EXPECT_EQ(area_becomes(placed), placed);
  x.Protocol("focus " + window);
  xvfb_test::Wait(500);
  x.Xdotool("key alt+Return");
  EXPECT_EQ(area_becomes({0, 0, 1600, 1200}), (std::vector<int>{0, 0, 1600, 1200}))
      << "full screen";
  x.Xdotool("key alt+Return");
  EXPECT_EQ(area_becomes(placed), placed) << "the window's own place and size come back";
  x.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  EXPECT_EQ(shell_test::ReadFile(file), settings)
      << "nothing the player left changed";
}

}  // namespace
