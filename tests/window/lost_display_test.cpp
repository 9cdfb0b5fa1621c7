// A display that goes away under the game in its 3D view: the server ends,
// or the window is force-quit (the server drops the game's connection).
// The run ends at once with one message and exit code 1, its trace, demo
// and screenshot written up to the last whole frame; the demo replays to
// the same trace and last frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>

#include "tests/split_lines.h"
#include "tests/xvfb_fixture.h"

namespace {

using xvfb_test::Display;
using xvfb_test::Game;

enum class Loss { kServerEnds, kWindowKilled };

class LostDisplay : public ::testing::TestWithParam<Loss> {};

TEST_P(LostDisplay, EndsTheRunAtOnceWithOneMessageAndEveryOutputWritten) {
  Display d;
  SKIP_WITHOUT_DISPLAY(d);
  xvfb_test::DisplayLibrariesMayLeak quiet;
  Game game(d, {"--record", "demo.txt", "--screenshot", "shot.png"},
            "1 key down P\n2 key up P\n");  // the ball in play in the 3D view
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty());
  // Some frames drawn before the loss, however slow the machine.
  for (int waited = 0; game.Trace().size() <= 10u && waited < 30000; waited += 50) {
    xvfb_test::Wait(50);
  }

  const auto lost = std::chrono::steady_clock::now();
  if (GetParam() == Loss::kServerEnds)
    d.Stop();
  else
    ASSERT_EQ(d.Xdotool("windowkill " + window), 0);
  const int code = game.WaitForExit();  // -1 when it hung and had to be killed
  const double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - lost).count();
  RecordProperty("seconds_to_exit", std::to_string(seconds));

  EXPECT_EQ(code, 1) << game.Errors();
  std::vector<std::string> errors = SplitLines(game.Errors());
  ASSERT_EQ(errors.size(), 1u) << game.Errors();
  EXPECT_NE(errors[0].find("the connection to the display"), std::string::npos) << errors[0];

  const std::string trace = shell_test::ReadFile(game.dir() + "/trace.tsv");
  EXPECT_GT(game.Trace().size(), 10u) << "the frames before the loss";
  EXPECT_EQ(trace.back(), '\n') << "the trace ends with a whole line";
  const std::string demo = shell_test::ReadFile(game.dir() + "/demo.txt");
  ASSERT_FALSE(demo.empty());
  EXPECT_EQ(demo.back(), '\n');
  // The last frame's clock reading, then the close of the pump that found
  // the display gone, which ends the replay there.
  const std::vector<std::string> lines = SplitLines(demo);
  ASSERT_GE(lines.size(), 2u);
  const std::string& reading = lines[lines.size() - 2];
  ASSERT_NE(reading.find(" clock "), std::string::npos) << "the last frame's clock reading";
  EXPECT_EQ(lines.back(), std::to_string(std::stol(reading) + 1) + " close");
  const std::string shot = shell_test::ReadFile(game.dir() + "/shot.png");
  EXPECT_EQ(shot.substr(1, 3), "PNG");

  // The demo ends where the run ended: replayed, the same frames to the
  // same last frame.
  const std::string command = "cd '" + game.dir() + "' && timeout 120 '" QTX_BINARY
                              "' --headless --input demo.txt --trace replay.tsv "
                              "--screenshot replay.png > /dev/null 2> replay-err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << shell_test::ReadFile(game.dir() + "/replay-err.txt");
  EXPECT_TRUE(trace == shell_test::ReadFile(game.dir() + "/replay.tsv"))
      << "the replay's trace differs: " << SplitLines(trace).size() << " lines recorded, "
      << SplitLines(shell_test::ReadFile(game.dir() + "/replay.tsv")).size() << " replayed";
  EXPECT_TRUE(shot == shell_test::ReadFile(game.dir() + "/replay.png"))
      << "the replay's last frame differs";
}

INSTANTIATE_TEST_SUITE_P(Ways, LostDisplay,
                         ::testing::Values(Loss::kServerEnds, Loss::kWindowKilled),
                         [](const auto& info) {
                           return info.param == Loss::kServerEnds ? "ServerEnds" : "WindowKilled";
                         });

}  // namespace
