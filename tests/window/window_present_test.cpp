// The real window on a virtual X display keeps the pace of a 60 Hz display
// however the picture reaches it: shown as it is, scaled to fit, or with
// the console up instead of the 3D view. The virtual display has no
// retrace to wait for, so the pace is the window's own.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "tests/xvfb_fixture.h"

namespace {

// The frames the trace shows in the first two seconds of the game's own
// clock once `settle` frames (the start-up) have passed.
int FramesInTwoSeconds(const std::vector<shell_test::TraceRow>& rows, size_t settle) {
  double seconds = 0;
  int frames = 0;
  for (size_t i = settle; i < rows.size(); i++) {
    seconds += rows[i].at("dt2");
    if (seconds > 2.0) return frames;
    frames++;
  }
  return -1;  // the run was shorter than two seconds
}

struct PaceCase {
  const char* name;
  std::vector<std::string> options;
  const char* script;  // scripted input, or nullptr
};
void PrintTo(const PaceCase& c, std::ostream* os) { *os << c.name; }

class WindowPace : public ::testing::TestWithParam<PaceCase> {};

TEST_P(WindowPace, TwoSecondsShowAbout120Frames) {
  SKIP_WITHOUT_TOOLS();
  const PaceCase& c = GetParam();
  std::vector<std::string> options = {"--frames", "200"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  xvfb_test::Display x;
  ASSERT_FALSE(x.name().empty());
  xvfb_test::DisplayLibrariesMayLeak quiet;
  xvfb_test::Game game(x, options, c.script);
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  auto rows = game.Trace();
  ASSERT_EQ(rows.size(), 201u);
  int frames = FramesInTwoSeconds(rows, 40);
  // 60 a second would be 120; unpaced it would be many hundreds, and
  // waiting twice a frame would give 60.
  EXPECT_GE(frames, 100) << c.name;
  EXPECT_LE(frames, 140) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Window, WindowPace,
    ::testing::Values(PaceCase{"AsItIs", {}, nullptr},
                      PaceCase{"ScaledUp", {"--size", "900x400"}, nullptr},
                      PaceCase{"Console", {}, "0 key down O\n1 key up O\n"}),
    [](const ::testing::TestParamInfo<PaceCase>& info) { return std::string(info.param.name); });

// The window copies only what changed from one frame to the next. After a
// game with the ball, the paddle and the camera moving, then a pause, the
// window shows exactly the frame the game drew last: no part of it is
// left over from an earlier frame; and so it does when every cell is drawn
// again each frame (--redraw-all), nothing then known to be unchanged.
class WindowPresent : public ::testing::TestWithParam<const char*> {};

TEST_P(WindowPresent, TheWindowShowsExactlyTheLastFrame) {
  SKIP_WITHOUT_TOOLS();
  // Play; turn the camera for a while; play on; pause (a clock of 16 ms a
  // frame keeps the rate text the same from frame to frame).
  const char* script =
      "0 key down P\n1 key up P\n2 key down C\n3 key up C\n"
      "60 key down Left\n90 key up Left\n"
      "200 key down P\n201 key up P\n";
  xvfb_test::Display x;
  ASSERT_FALSE(x.name().empty());
  xvfb_test::DisplayLibrariesMayLeak quiet;
  // The words over the picture (the pause's hint) are the window's only.
  std::vector<std::string> options = {"--frames", "100000", "--frame-ms", "16", "--screenshot",
                                      "last.png", "--no-hints"};
  if (*GetParam()) options.push_back(GetParam());
  xvfb_test::Game game(x, options, script);
  const std::string window = game.FocusedWindow();
  ASSERT_FALSE(window.empty());
  // Past frame 200 (over three seconds at 60 a second): four screenshots
  // alike in a row. Two alike can be a game held up by a loaded machine
  // for the 300 ms between them; four are nearly a second of it.
  xvfb_test::Wait(3500);
  xvfb_test::Shot before, now;
  for (int i = 0, alike = 0; i < 40 && alike < 3; i++, xvfb_test::Wait(300)) {
    now = xvfb_test::Screenshot(x, window, game.dir() + "/window.ppm");
    alike = now.ok() && before.ok() && now.rgb == before.rgb ? alike + 1 : 0;
    before = now;
  }
  x.Xdotool("key q");
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  xvfb_test::Shot last = xvfb_test::ReadPicture(game.dir() + "/last.png");
  ASSERT_TRUE(now.ok());
  ASSERT_TRUE(last.ok());
  ASSERT_EQ(now.width, last.width);
  ASSERT_EQ(now.height, last.height);
  long differ = 0;
  for (size_t i = 0; i < now.rgb.size(); i++) differ += now.rgb[i] != last.rgb[i];
  EXPECT_EQ(differ, 0) << "bytes of the window that differ from the last frame";
}

INSTANTIATE_TEST_SUITE_P(Cells, WindowPresent, ::testing::Values("", "--redraw-all"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(*info.param ? "EveryCellDrawn" : "UnchangedKept");
                         });

}  // namespace
