// A new player in the window: the words over the picture tell what to
// press (and are the window's only, never the game's frame), F1 shows the
// keys, Escape lets the pointer go and a click takes it back, and looking
// away pauses the game, so that no points are lost meanwhile; a demo of
// such a pause replays exactly.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;
using shell_test::DemoEvents;
using shell_test::IndexOf;
using shell_test::ReadFile;

// The rows of the pixels where two pictures of one size differ; empty
// when they do not (or differ in size: then {-1}).
std::vector<int> RowsThatDiffer(const Shot& a, const Shot& b) {
  if (!a.ok() || !b.ok() || a.width != b.width || a.height != b.height) return {-1};
  std::vector<int> rows;
  for (int y = 0; y < a.height; y++) {
    for (int x = 0; x < a.width; x++) {
      const unsigned char *p = a.At(x, y), *q = b.At(x, y);
      if (p[0] != q[0] || p[1] != q[1] || p[2] != q[2]) {
        rows.push_back(y);
        break;
      }
    }
  }
  return rows;
}

// The gold of the pause sign in the middle of the picture.
long PauseSign(const Shot& s) { return s.Count(256, 176, 384, 304, Gold); }

// The pointer's place on the screen ("x y").
std::string PointerPlace(const Display& d) {
  std::string out;
  d.Run("xdotool getmouselocation --shell", &out);
  int x = -1, y = -1;
  std::sscanf(out.c_str(), "X=%d Y=%d", &x, &y);
  return std::to_string(x) + " " + std::to_string(y);
}

// The start: the window shows the pause's hint below the pause sign, and
// nothing else differs from the frame the game drew, which --screenshot
// writes as it always did: the start view a headless game draws.
TEST(PickUpWindow, ThePausedStartShowsTheHintOverThePictureAndNotInTheFrame) {
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  DisplayLibrariesMayLeak quiet;
  Game game(d, {"--frames", "100000", "--frame-ms", "16", "--screenshot", "last.png"});
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  // Paused, the picture stands still: two shots alike are the start.
  const Shot now = StillScreenshot(d, window, game.dir() + "/window.ppm",
                                   [](const Shot& s) { return PauseSign(s) > 2000; });
  d.Xdotool("key q");
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();

  const Shot frame = ReadPicture(game.dir() + "/last.png");
  ASSERT_TRUE(frame.ok());
  const std::vector<int> rows = RowsThatDiffer(now, frame);
  ASSERT_FALSE(rows.empty()) << "the window shows the frame alone, without the hint";
  ASSERT_NE(rows.front(), -1) << "the window and the frame differ in size";
  EXPECT_GE(rows.front(), 480 * 2 / 3) << "the hint is below the pause sign";
  EXPECT_LT(rows.back(), 480 * 2 / 3 + 40) << "in one line";
  const long white = now.Count(0, 320, 640, 360, White);
  EXPECT_GT(white, 100) << "its letters";

  const shell_test::Outcome headless = shell_test::RunProgram(
      game.dir(), "--headless --seed 1 --frame-ms 16 --frames 30 --screenshot headless.png",
      "XDG_CONFIG_HOME='" + game.dir() + "'");
  ASSERT_EQ(headless.code, 0) << headless.err;
  EXPECT_TRUE(ReadFile(game.dir() + "/last.png") == ReadFile(game.dir() + "/headless.png"))
      << "the window's frame is the start view as a headless game draws it";
}

// F1 shows the key list over the picture and takes it away; the game never
// sees the key (no line of the demo holds it).
TEST(PickUpWindow, F1ShowsTheKeysAndTakesThemAway) {
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  DisplayLibrariesMayLeak quiet;
  Game game(d, {"--frames", "100000", "--frame-ms", "16", "--record", "demo.txt"});
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  auto shot_when = [&](const char* name, auto test) {
    return ScreenshotWhen(d, window, game.dir() + "/" + name, test);
  };
  // The list's letters in the upper half, where the picture has none.
  auto letters = [](const Shot& s) { return s.Count(0, 60, 640, 240, White); };
  Shot start = shot_when("start.ppm", [](const Shot& s) { return PauseSign(s) > 2000; });
  ASSERT_TRUE(start.ok());
  d.Xdotool("key F1");
  Shot keys = shot_when("keys.ppm", [&](const Shot& s) { return letters(s) > letters(start) + 500; });
  EXPECT_GT(letters(keys), letters(start) + 500) << "the key list over the picture";
  d.Xdotool("key F1");
  Shot gone = shot_when("gone.ppm", [&](const Shot& s) { return letters(s) == letters(start); });
  EXPECT_EQ(letters(gone), letters(start)) << "F1 again takes it away";
  d.Xdotool("key F1");
  shot_when("again.ppm", [&](const Shot& s) { return letters(s) > letters(start) + 500; });
  d.Xdotool("key Escape");
  Shot escaped =
      shot_when("escaped.ppm", [&](const Shot& s) { return letters(s) == letters(start); });
  EXPECT_EQ(letters(escaped), letters(start)) << "so does Escape (which keeps the pointer then)";
  d.Xdotool("key q");
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  for (const std::string& event : DemoEvents(game.dir() + "/demo.txt"))
    EXPECT_EQ(event.find("F1"), std::string::npos) << event;
}

// Escape lets the pointer go: it moves where the player moves it, the game
// is told of a focus loss and pauses; a click in the window takes the
// pointer back as the focus's return.
TEST(PickUpWindow, EscapeLetsThePointerGoAndAClickTakesItBack) {
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  DisplayLibrariesMayLeak quiet;
  Game game(d, {"--frames", "100000", "--record", "demo.txt"});
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  d.Xdotool("windowmove " + window + " 100 100");
  ASSERT_EQ(d.Protocol("focus " + window), 0);
  Wait(800);
  d.Xdotool("key p");
  Wait(300);
  d.Xdotool("mousemove 30 30");
  Wait(200);
  EXPECT_NE(PointerPlace(d), "30 30") << "the game holds the pointer while it plays";
  d.Xdotool("key Escape");
  Wait(500);
  d.Xdotool("mousemove 30 30");
  Wait(200);
  EXPECT_EQ(PointerPlace(d), "30 30") << "after Escape the pointer is the player's";
  d.Xdotool("mousemove 400 300 click 1");
  Wait(500);
  d.Xdotool("mousemove 30 30");
  Wait(200);
  EXPECT_NE(PointerPlace(d), "30 30") << "a click in the window gave it back to the game";
  d.Xdotool("key q");
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();

  const std::vector<std::string> events = DemoEvents(game.dir() + "/demo.txt");
  const long escape = IndexOf(events, "key up Escape"), out = IndexOf(events, "focus out", escape);
  ASSERT_GE(escape, 0) << "Escape reached the game";
  EXPECT_EQ(out, escape + 1) << "and let the pointer go as a focus loss";
  EXPECT_EQ(IndexOf(events, "pause", out), out + 1) << "the game paused";
  EXPECT_GT(IndexOf(events, "focus in", out), out) << "the click brought the focus back";
  auto trace = game.Trace();
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back()["pause"], 1) << "still paused: P plays again";
}

// The focus goes to another window while the game plays: by default it
// pauses and the ball stands still; with pause_on_focus_loss = no it plays
// on. The demo of the paused game replays to the same trace and frame,
// headless and in a window.
class LookingAway : public ::testing::TestWithParam<bool> {};

TEST_P(LookingAway, TheGamePausesUnlessTheSettingsSayNo) {
  const bool pauses = GetParam();
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  DisplayLibrariesMayLeak quiet;
  const std::string settings_dir = shell_test::MakeFolder();
  ASSERT_FALSE(settings_dir.empty());
  const std::string settings = settings_dir + "/settings.ini";
  std::ofstream(settings) << (pauses ? "" : "pause_on_focus_loss = no\n");
  Game game(d, {"--config", settings, "--record", "demo.txt", "--screenshot", "played.png"});
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  Wait(500);
  d.Xdotool("key p");
  Wait(500);
  ASSERT_EQ(d.Protocol("focus root"), 0);
  Wait(1500);
  ASSERT_EQ(d.Protocol("close " + window), 0);
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  shell_test::RemoveFolder(settings_dir);

  // The trace's last second: the ball stands still, or flies on.
  auto trace = game.Trace();
  ASSERT_GT(trace.size(), 60u);
  const shell_test::TraceRow& last = trace.back();
  const shell_test::TraceRow& second_before = trace[trace.size() - 40];
  EXPECT_EQ(last.at("pause"), pauses ? 1 : 0);
  const bool still = last.at("ball_z") == second_before.at("ball_z") &&
                     last.at("ball_x") == second_before.at("ball_x");
  EXPECT_EQ(still, pauses) << "the ball in the last frames while the window was away";
  const std::vector<std::string> events = DemoEvents(game.dir() + "/demo.txt");
  const long out = IndexOf(events, "focus out");
  ASSERT_GE(out, 0);
  EXPECT_EQ(IndexOf(events, "pause") >= 0, pauses) << "the pause is in the demo";
  if (!pauses) return;

  const std::string trace_text = ReadFile(game.dir() + "/trace.tsv");
  const std::string shot = ReadFile(game.dir() + "/played.png");
  const shell_test::Outcome headless = shell_test::RunProgram(
      game.dir(), "--headless --no-config --input demo.txt --trace headless.tsv "
                  "--screenshot headless.png");
  ASSERT_EQ(headless.code, 0) << headless.err;
  EXPECT_TRUE(trace_text == ReadFile(game.dir() + "/headless.tsv")) << "the headless trace";
  EXPECT_TRUE(shot == ReadFile(game.dir() + "/headless.png")) << "the headless frame";
  // In a window, with its own focus: the demo's pause is the one that counts.
  Game replayed(d, {"--input", game.dir() + "/demo.txt", "--screenshot", "replayed.png"});
  ASSERT_TRUE(replayed.started());
  EXPECT_EQ(replayed.WaitForExit(), 0) << replayed.Errors();
  EXPECT_TRUE(trace_text == ReadFile(replayed.dir() + "/trace.tsv")) << "the window's trace";
  EXPECT_TRUE(shot == ReadFile(replayed.dir() + "/replayed.png")) << "the window's frame";
}

INSTANTIATE_TEST_SUITE_P(Settings, LookingAway, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "Pauses" : "PlaysOn");
                         });

}  // namespace

namespace {

// The height of the last line of text on the console (O): the rows of the
// band of ink nearest the window's bottom.
int LastLineHeight(const Shot& s) {
  int y = s.height - 1;
  auto ink = [&](int row) { return s.Count(0, row, s.width, row + 1, Dark) > 0; };
  while (y >= 0 && !ink(y)) y--;
  int rows = 0;
  for (; y >= 0 && ink(y); y--) rows++;
  return rows;
}

// On a 4K screen the console's face is twice as large as on a 1080p one.
TEST(PickUpWindow, TheConsoleIsAsReadableOnA4KScreen) {
  SKIP_WITHOUT_TOOLS();
  int heights[2] = {0, 0};
  const char* screens[2] = {"1920x1080", "3840x2160"};
  for (int i = 0; i < 2; i++) {
    Display d(screens[i]);
    ASSERT_FALSE(d.name().empty());
    DisplayLibrariesMayLeak quiet;
    Game game(d, {"--frames", "100000", "--size", "1280x960"});
    const std::string window = game.FocusedWindow();
    ASSERT_FALSE(window.empty());
    Wait(500);
    d.Xdotool("key o");
    Shot console = ScreenshotWhen(d, window, game.dir() + "/console.ppm", [](const Shot& s) {
      return s.Count(White) > s.width * s.height * 8 / 10;
    });
    heights[i] = LastLineHeight(console);
    d.Xdotool("key q");
    EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  }
  ASSERT_GT(heights[0], 5) << "the console's last line at 1080p";
  EXPECT_NEAR(heights[1], 2 * heights[0], 2) << "and at 4K";
}

}  // namespace

namespace {

// A bad line of the settings file is a notice over the picture below the
// hint (besides its console line), and fades: some seconds later only the
// hint is left.
TEST(PickUpWindow, ABadSettingsLineIsANoticeThatFades) {
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  DisplayLibrariesMayLeak quiet;
  const std::string settings_dir = shell_test::MakeFolder();
  ASSERT_FALSE(settings_dir.empty());
  const std::string settings = settings_dir + "/settings.ini";
  std::ofstream(settings) << "threads = many\n";
  Game game(d, {"--config", settings, "--frames", "100000", "--frame-ms", "16", "--screenshot",
                "last.png"});
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  // The words below the hint's line: the notice's.
  auto notice = [](const Shot& s) { return s.Count(0, 345, 640, 380, White); };
  Shot shown = ScreenshotWhen(d, window, game.dir() + "/notice.ppm",
                              [&](const Shot& s) { return notice(s) > 100; });
  EXPECT_GT(notice(shown), 100) << "the notice below the hint";
  Shot faded = ScreenshotWhen(d, window, game.dir() + "/faded.ppm",
                              [&](const Shot& s) { return s.ok() && notice(s) == 0; });
  EXPECT_EQ(notice(faded), 0) << "the notice has faded";
  EXPECT_GT(faded.Count(0, 320, 640, 344, White), 100) << "the hint stays";
  d.Xdotool("key q");
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  shell_test::RemoveFolder(settings_dir);
  EXPECT_NE(game.Output().find("settings.ini:1: "), std::string::npos) << "the console's line";
}

}  // namespace
