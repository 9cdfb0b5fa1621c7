// The real window on a virtual X display keeps the pace of a 60 Hz display
// however the picture reaches it: shown as it is, scaled to fit, or with
// the console up instead of the 3D view. The virtual display has no
// retrace to wait for, so the pace is the window's own.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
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
  std::string missing = xvfb_test::MissingTools();
  if (!missing.empty()) GTEST_SKIP() << "needs" << missing;
  const PaceCase& c = GetParam();
  std::vector<std::string> options = {"--frames", "200"};
  options.insert(options.end(), c.options.begin(), c.options.end());
  std::string folder;
  if (c.script) {
    folder = shell_test::MakeFolder();
    std::ofstream(folder + "/input.txt") << c.script;
    options.insert(options.end(), {"--input", folder + "/input.txt"});
  }
  xvfb_test::Display x;
  ASSERT_FALSE(x.name().empty());
  setenv("LSAN_OPTIONS", "detect_leaks=0", 1);  // the display's libraries keep a little
  xvfb_test::Game game(x, options);
  unsetenv("LSAN_OPTIONS");
  ASSERT_TRUE(game.started());
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  if (!folder.empty()) shell_test::RemoveFolder(folder);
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

}  // namespace
