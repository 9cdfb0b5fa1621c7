// The Windows program in a real window under Wine on a virtual display,
// driven as a player drives it: the window's title, the paused start view
// the Linux program shows, P to play, the pointer steering the paddle, the
// console on O and the 3D view back on U, and Q to quit.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/wine/wine_fixture.h"
#include "tests/xvfb_fixture.h"

namespace {
using xvfb_test::Shot;

class WineWindow : public wine_test::WineTest {};

double WhiteShare(const Shot& shot) {
  if (!shot.ok()) return -1;
  return static_cast<double>(shot.Count(xvfb_test::White)) / (shot.width * shot.height);
}

TEST_F(WineWindow, ThePlayerSeesAndPlaysTheGameAsOnLinux) {
  SKIP_WITHOUT_TOOLS();
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  // What the Linux program shows of the paused start with the same seed.
  ASSERT_EQ(RunLinux("--headless --seed 1 --frames 30 --screenshot start.png").code, 0);
  const Shot start = xvfb_test::ReadPicture(dir_ + "/start.png");
  ASSERT_TRUE(start.ok());

  xvfb_test::Game game(x, {}, nullptr, {wine_test::kWine, wine_test::kProgram});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << "no window titled Quibbletronix";
  x.Protocol("focus " + window);

  // The window shows the pause's hint over it, in a line below the middle.
  const int kHintTop = 480 * 2 / 3, kHintBottom = kHintTop + 40;
  auto rows_equal = [&](const Shot& s, int from, int to) {
    const size_t row = static_cast<size_t>(start.width) * 3;
    return std::equal(s.rgb.begin() + from * row, s.rgb.begin() + to * row,
                      start.rgb.begin() + from * row);
  };
  auto start_view = [&](const Shot& s) {
    return s.ok() && s.width == start.width && s.height == start.height &&
           rows_equal(s, 0, kHintTop) && rows_equal(s, kHintBottom, start.height);
  };
  Shot shown = xvfb_test::ScreenshotWhen(x, window, game.dir() + "/start.ppm", start_view);
  EXPECT_EQ(shown.width, start.width);
  EXPECT_EQ(shown.height, start.height);
  EXPECT_TRUE(start_view(shown)) << "the paused start view, pixel for pixel, but for the hint";
  EXPECT_TRUE(start_view(shown) && !rows_equal(shown, kHintTop, kHintBottom)) << "the hint";

  // The trace takes its name when the run ends: it is read then.
  x.Xdotool("key p");
  xvfb_test::Wait(1000);
  x.Xdotool("mousemove_relative -- 15 0");
  xvfb_test::Wait(1000);
  // The focus goes: the mouse is lost, and what it does meanwhile is not
  // the game's, which pauses. A click in the window brings the focus back
  // (Wine takes no focus from the X server alone), P plays again, and the
  // mouse is the game's again.
  x.Protocol("focus root");
  xvfb_test::Wait(1000);
  x.Xdotool("mousemove_relative -- 20 0");
  xvfb_test::Wait(1000);
  x.Xdotool("mousemove --window " + window + " 320 240 click 1");
  xvfb_test::Wait(1000);
  x.Xdotool("key p");
  xvfb_test::Wait(500);
  x.Xdotool("mousemove_relative -- -5 0");
  xvfb_test::Wait(1000);

  x.Xdotool("key o");
  Shot console = xvfb_test::ScreenshotWhen(x, window, game.dir() + "/console.ppm",
                                           [](const Shot& s) { return WhiteShare(s) > 0.8; });
  EXPECT_GT(WhiteShare(console), 0.8) << "the console is black text on white";
  x.Xdotool("key u");
  Shot back = xvfb_test::ScreenshotWhen(x, window, game.dir() + "/back.ppm",
                                        [](const Shot& s) { return WhiteShare(s) < 0.2; });
  EXPECT_LT(WhiteShare(back), 0.2) << "the 3D view is back";

  x.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0);
  std::vector<shell_test::TraceRow> rows = game.Trace();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front()["pause"], 1) << "the game starts paused";
  EXPECT_EQ(rows.back()["pause"], 0) << "P plays";
  EXPECT_EQ(rows.back()["paddle_x"], 10)
      << "right by the pointer's 15 counts, then back by 5, the 20 made without the focus lost";
}

// Escape lets the pointer go as the focus's loss does, and the game pauses;
// a click in the window takes the pointer back; the demo of it all replays
// on Linux to the same trace.
TEST_F(WineWindow, EscapeLetsThePointerGoAndAClickTakesItBack) {
  SKIP_WITHOUT_TOOLS();
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  xvfb_test::Game game(x, {"--record", "demo.txt"}, nullptr,
                       {wine_test::kWine, wine_test::kProgram});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << "no window titled Quibbletronix";
  x.Protocol("focus " + window);
  xvfb_test::Wait(1000);
  x.Xdotool("key p");
  xvfb_test::Wait(1000);
  x.Xdotool("key Escape");
  xvfb_test::Wait(1000);
  x.Xdotool("mousemove --window " + window + " 320 240 click 1");
  xvfb_test::Wait(1000);
  x.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0);
  const std::vector<std::string> events = shell_test::DemoEvents(game.dir() + "/demo.txt");
  using shell_test::IndexOf;
  const long escape = IndexOf(events, "key up Escape"), out = IndexOf(events, "focus out", escape);
  ASSERT_GE(escape, 0) << "Escape reached the game";
  EXPECT_EQ(out, escape + 1) << "and let the pointer go as the focus's loss";
  EXPECT_EQ(IndexOf(events, "pause", out), out + 1) << "the game paused";
  EXPECT_GT(IndexOf(events, "focus in", out), out) << "the click took the pointer back";
  std::vector<shell_test::TraceRow> rows = game.Trace();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back()["pause"], 1) << "paused until P";

  std::system(("cp '" + game.dir() + "/demo.txt' '" + dir_ + "/demo.txt'").c_str());
  ASSERT_EQ(RunLinux("--headless --input demo.txt --trace linux.tsv").code, 0);
  EXPECT_TRUE(shell_test::ReadFile(game.dir() + "/trace.tsv") ==
              shell_test::ReadFile(dir_ + "/linux.tsv"))
      << "the Linux replay's trace";
}

// The board cannot be opened: the message shows in a box of the system's,
// over the console that says it too; once the box is closed the game goes
// on, and it ends as on Linux.
TEST_F(WineWindow, ABusyBoardIsToldInAMessageBox) {
  SKIP_WITHOUT_TOOLS();
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  xvfb_test::Game game(x, {"--board-busy", "--frames", "30"}, nullptr,
                       {wine_test::kWine, wine_test::kProgram});
  ASSERT_TRUE(game.started());
  // The box has the window's title too, and is the second window with it.
  // Wine starts slowly on a busy machine: the game's window comes first,
  // within FindWindow's half minute, and the box follows it.
  ASSERT_FALSE(game.FindWindow().empty()) << "no window titled Quibbletronix";
  // A window may be named before it can be taken (or be gone again as
  // Wine makes the box): the second window of the name, once it is taken.
  std::string windows, box;
  Shot shown;
  for (int i = 0; i < 300 && !shown.ok(); i++, xvfb_test::Wait(100)) {
    x.Run("xdotool search --name '^Quibbletronix$'", &windows);
    if (std::count(windows.begin(), windows.end(), '\n') != 2) continue;
    const size_t second = windows.find('\n') + 1;
    box = windows.substr(second, windows.size() - 1 - second);
    shown = xvfb_test::Screenshot(x, box, game.dir() + "/box.ppm");
  }
  ASSERT_EQ(std::count(windows.begin(), windows.end(), '\n'), 2) << "no message box";
  EXPECT_TRUE(shown.ok());
  EXPECT_LT(shown.width, 640) << "the box, not the game's window";
  x.Protocol("focus " + box);
  x.Xdotool("key Return");
  EXPECT_EQ(game.WaitForExit(), 0);
  EXPECT_NE(game.Output().find("Egad, Voodoo unable to grab frame buffer space!"),
            std::string::npos);
}

}  // namespace
