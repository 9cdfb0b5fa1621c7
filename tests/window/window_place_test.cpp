// The window's place under a window manager, which frames the window and
// takes the place a program asks for as its frame's: the client area opens
// where the settings say, run after run, and a run in which the player
// moved nothing writes nothing back; a window the player moved comes back
// where its client area was left.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

// The client area's top left on the screen, as the X server has it (not
// its frame's): {-1, -1} when it cannot tell.
std::pair<int, int> ClientPlace(const Display& d, const std::string& window) {
  std::string out;
  int x = -1, y = -1;
  if (d.Run("xwininfo -id " + window, &out) != 0) return {-1, -1};
  const size_t at_x = out.find("Absolute upper-left X:"), at_y = out.find("Absolute upper-left Y:");
  if (at_x == std::string::npos || at_y == std::string::npos ||
      std::sscanf(out.c_str() + at_x, "Absolute upper-left X: %d", &x) != 1 ||
      std::sscanf(out.c_str() + at_y, "Absolute upper-left Y: %d", &y) != 1)
    return {-1, -1};
  return {x, y};
}

class WindowPlace : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!OnPath("xwininfo")) GTEST_SKIP() << "needs xwininfo (tools/setup)";
    SKIP_WITHOUT_DISPLAY(display_);
    if (!wm_.running()) GTEST_SKIP() << "needs openbox (tools/setup)";
    dir_ = shell_test::MakeFolder();
  }
  void TearDown() override {
    if (!dir_.empty()) shell_test::RemoveFolder(dir_);
  }
  std::string File() const { return dir_ + "/settings.ini"; }

  // One run with the settings file: `act` is what the player does once the
  // window shows, then Q. The client area's place as it first showed.
  template <typename Act>
  std::pair<int, int> Run(Act act) {
    Game game(display_, {"--config", File()});
    const std::string window = game.FindWindow();
    EXPECT_FALSE(window.empty()) << game.Errors();
    if (window.empty()) return {-1, -1};
    // Settled once the window manager has framed it and the place stays.
    std::pair<int, int> place = ClientPlace(display_, window), before;
    for (int i = 0; i < 20 && (i < 2 || place != before); i++, Wait(150)) {
      before = place;
      place = ClientPlace(display_, window);
    }
    act(window);
    display_.Xdotool("windowactivate --sync " + window);
    Wait(300);
    display_.Xdotool("key --window " + window + " q");
    EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
    return place;
  }

  Display display_;
  WindowManager wm_{display_};
  DisplayLibrariesMayLeak leaks_;
  std::string dir_;
};

TEST_F(WindowPlace, TheClientAreaOpensWhereTheSettingsSayAndAQuitWritesNothing) {
  const std::string settings = "window_place = 100,100\n";
  std::ofstream(File()) << settings;
  std::filesystem::last_write_time(File(), std::filesystem::file_time_type());
  for (int run = 1; run <= 3; run++) {
    EXPECT_EQ(Run([](const std::string&) {}), std::make_pair(100, 100)) << "run " << run;
    EXPECT_EQ(shell_test::ReadFile(File()), settings) << "run " << run;
  }
  EXPECT_EQ(std::filesystem::last_write_time(File()), std::filesystem::file_time_type())
      << "the file was not written again";
}

TEST_F(WindowPlace, AWindowPlacedByTheWindowManagerWritesNothingBack) {
  const std::string settings = "window_place = auto\nwindow_size = 500x400\n";
  std::ofstream(File()) << settings;
  for (int run = 1; run <= 2; run++) {
    Run([](const std::string&) {});
    EXPECT_EQ(shell_test::ReadFile(File()), settings) << "run " << run;
  }
}

TEST_F(WindowPlace, AWindowThePlayerMovedComesBackWhereItsClientAreaWasLeft) {
  std::ofstream(File()) << "window_place = 100,100\n";
  std::pair<int, int> left;
  Run([&](const std::string& window) {
    display_.Xdotool("windowmove " + window + " 300 200");
    for (int i = 0; i < 20 && ClientPlace(display_, window).first < 250; i++) Wait(150);
    Wait(300);
    left = ClientPlace(display_, window);
  });
  ASSERT_GE(left.first, 250);
  const std::string saved = shell_test::ReadFile(File());
  EXPECT_EQ(saved, "window_place = " + std::to_string(left.first) + "," +
                       std::to_string(left.second) + "\n");
  EXPECT_EQ(Run([](const std::string&) {}), left);
  EXPECT_EQ(shell_test::ReadFile(File()), saved);
}

}  // namespace
