// The Windows program on a high-DPI desktop: Wine set to 192 dots per inch
// (its LogPixels setting, 200 %), as a player's Windows at that scale. The
// window of 640x480 units is 1280x960 of the screen's pixels, and the game
// draws its frames at those pixels, not at its units scaled up; full
// screen, the picture is the 4:3 one of the screen's real size.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/wine/wine_fixture.h"
#include "tests/xvfb_fixture.h"

namespace {
using xvfb_test::Shot;

const char kDesktopKey[] = "'HKCU\\Control Panel\\Desktop'";

class WineHighDpi : public wine_test::WineTest {
 protected:
  void SetUp() override {
    wine_test::WineTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(Reg(std::string("add ") + kDesktopKey + " /v LogPixels /t REG_DWORD /d 192 /f"), 0);
  }
  void TearDown() override {
    // The other tests' prefix at 96 dots per inch again.
    if (!IsSkipped()) Reg(std::string("delete ") + kDesktopKey + " /v LogPixels /f");
    wine_test::WineTest::TearDown();
  }
  int Reg(const std::string& words) {
    const std::string server(wine_test::kWineServer);
    return std::system(("env -u DISPLAY " + std::string(wine_test::kWine) + " reg " + words +
                        " >/dev/null 2>&1; status=$?; " + server + " --wait; exit $status")
                           .c_str());
  }
  // The game's last frame, after it ran `frames` frames in a window on `x`.
  Shot LastFrame(const xvfb_test::Display& x, std::vector<std::string> options) {
    options.insert(options.end(), {"--no-config", "--frames", "90", "--screenshot", "last.png"});
    xvfb_test::Game game(x, options, nullptr, {wine_test::kWine, wine_test::kProgram});
    EXPECT_TRUE(game.started());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
    const Shot shot = xvfb_test::ReadPicture(game.dir() + "/last.png");
    EXPECT_TRUE(shot.ok()) << game.Errors();
    return shot;
  }
};

TEST_F(WineHighDpi, TheWindowIsDrawnAtTheScreensRealPixels) {
  SKIP_WITHOUT_TOOLS();
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  Shot shot = LastFrame(x, {});
  EXPECT_EQ(shot.width, 1280);
  EXPECT_EQ(shot.height, 960);
}

// The screen as the player sees it: the game's last frame between black
// bars, to the screen's bottom right corner (a prefix made without a
// display paints its top-left 1024x768 only).
TEST_F(WineHighDpi, AFullScreenIsTheFourByThreePictureOfTheScreensRealSize) {
  SKIP_WITHOUT_TOOLS();
  xvfb_test::Display x("1920x1080");
  SKIP_WITHOUT_DISPLAY(x);
  // The game starts paused: its picture stands still (without the words
  // over it, which are the window's, not the frame's).
  xvfb_test::Game game(x, {"--no-config", "--no-hints", "--full-screen", "--frames", "100000",
                           "--screenshot", "last.png"},
                       nullptr, {wine_test::kWine, wine_test::kProgram});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  x.Protocol("focus " + window);
  // Still, once the picture is up: less than half of the screen black.
  Shot screen = xvfb_test::StillScreenshot(x, "root", game.dir() + "/screen.ppm", [](const Shot& s) {
    return s.Count(xvfb_test::Black) < s.width * s.height / 2;
  });
  x.Xdotool("key --window " + window + " q");
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();

  const Shot last = xvfb_test::ReadPicture(game.dir() + "/last.png");
  ASSERT_TRUE(last.ok());
  ASSERT_EQ(last.width, 1440);
  ASSERT_EQ(last.height, 1080);
  ASSERT_EQ(screen.width, 1920);
  ASSERT_EQ(screen.height, 1080);
  long differ = 0, bars = 0;
  for (int y = 0; y < 1080; y++) {
    for (int i = 0; i < 1440 * 3; i++) differ += screen.At(240, y)[i] != last.At(0, y)[i];
    for (int i = 0; i < 240 * 3; i++) bars += screen.At(0, y)[i] != 0 || screen.At(1680, y)[i] != 0;
  }
  EXPECT_EQ(differ, 0) << "bytes of the screen that differ from the game's picture";
  EXPECT_EQ(bars, 0) << "bytes of the bars that are not black";
}

}  // namespace
