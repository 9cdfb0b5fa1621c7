// The gamepad through the real program: scripted pad lines steer the paddle
// and the camera and press the game's commands (read from the trace), the
// dead zone and the paddle speed of the settings, and a demo of a pad game
// replaying the same with any settings.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>

#include "tests/shell_run.h"

namespace {

using shell_test::GameRun;
using shell_test::RunGame;

const char kUnpause[] = "1 pad button down Start\n2 pad button up Start\n";

// The game with the script and the settings file text (none: --no-config).
GameRun PlayPad(const std::string& script, const std::string& settings = "",
                const std::string& extra = "") {
  const std::string dir = shell_test::MakeFolder();
  std::ofstream(dir + "/pad.ini") << settings;
  const std::string config = settings.empty() ? "--no-config" : "--config " + dir + "/pad.ini";
  GameRun run = RunGame(script, "--frames 40 " + config + " " + extra);
  shell_test::RemoveFolder(dir);
  return run;
}

TEST(PadEndToEnd, TheButtonsPressTheGamesCommands) {
  GameRun run = PlayPad(std::string(kUnpause) +
                        "5 pad button down A\n6 pad button up A\n"
                        "10 pad button down Y\n10 pad button up Y\n"  // a press within one frame
                        "20 pad button down B\n21 pad button up B\n"
                        "25 pad button down LeftShoulder\n28 pad button up LeftShoulder\n"
                        "30 pad button down RightShoulder\n31 pad button up RightShoulder\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_GE(run.frames.size(), 35u);
  EXPECT_EQ(run.frames[0]["pause"], 1);
  EXPECT_EQ(run.frames[2]["pause"], 0) << "Start: P";
  EXPECT_EQ(run.frames[4]["comp"], 0);
  EXPECT_EQ(run.frames[6]["comp"], 1) << "A: C, auto-play";
  EXPECT_NE(run.frames[12]["mode"], run.frames[9]["mode"]) << "Y: R, the next camera view";
  EXPECT_EQ(run.frames[12]["mode"], run.frames[30]["mode"]) << "one press, one view";
  EXPECT_EQ(run.frames[24]["cam_y"] - run.frames[19]["cam_y"], 0);
  // Three frames of rise (8 a frame), one of sink.
  EXPECT_EQ(run.frames[29]["cam_y"] - run.frames[24]["cam_y"], 24) << "LeftShoulder: Home";
  EXPECT_EQ(run.frames[33]["cam_y"] - run.frames[29]["cam_y"], -8) << "RightShoulder: End";
  EXPECT_EQ(run.frames.back()["comp"], 1);
}

TEST(PadEndToEnd, BRestarts) {
  // E knocks every brick out; B brings a new field.
  GameRun run = PlayPad(std::string(kUnpause) + "5 key down E\n6 key up E\n" +
                        "15 pad button down B\n16 pad button up B\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_GE(run.frames.size(), 20u);
  EXPECT_LT(run.frames[10]["in_play"], 144);
  EXPECT_EQ(run.frames[16]["in_play"], 144) << "B: S, a new field";

}

TEST(PadEndToEnd, TheLeftStickSteersThePaddleWithTheDeadZoneAndSpeedOfTheSettings) {
  // Five frames of the left stick, then rest.
  const std::string script = std::string(kUnpause) +
                             "5 pad axis LeftX 32767\n5 pad axis LeftY -16384\n"
                             "10 pad axis LeftX 3000\n10 pad axis LeftY 0\n";
  const struct {
    const char* settings;
    double x, y;
  } cases[] = {
      // Full travel: 4 a frame. Half travel up with the dead zone of 0.2
      // taken out: (16384 - 6553.4) / 26213.6 of full travel, 1.5 a frame.
      // 3000 is within the dead zone.
      {"", 20, 7.5},
      {"pad_dead_zone = 0\n", 20 + 6 * 4 * 3000.0 / 32767, 10},  // frames 10 to 15
      {"pad_speed = 2\n", 40, 15},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    GameRun run = PlayPad(script, c.settings);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    ASSERT_GE(run.frames.size(), 20u);
    EXPECT_NEAR(run.frames[15]["paddle_x"], c.x, 0.01);
    EXPECT_NEAR(run.frames[15]["paddle_y"], c.y, 0.01) << "the stick up raises the paddle";
  }
  GameRun paused = PlayPad("5 pad axis LeftX 32767\n");
  EXPECT_EQ(paused.frames.back()["paddle_x"], 0) << "not while paused";
}

TEST(PadEndToEnd, TheRightStickTurnsAndWalksTheCameraAsTheMouseWithTheRightButton) {
  GameRun still = PlayPad(kUnpause);
  GameRun run = PlayPad(std::string(kUnpause) + "5 pad axis RightX 32767\n10 pad axis RightX 0\n" +
                        "15 pad axis RightY 32767\n20 pad axis RightY 0\n");
  ASSERT_EQ(run.exit_code, 0) << run.err;
  ASSERT_GE(run.frames.size(), 25u);
  // Eight counts a frame at full travel, a tenth of a degree a count.
  EXPECT_NEAR(run.frames[12]["cam_yaw"], still.frames[12]["cam_yaw"] - 4, 1e-4);
  EXPECT_EQ(run.frames[12]["paddle_x"], 0) << "the paddle stays";
  const double walked = std::hypot(run.frames[22]["cam_x"] - run.frames[12]["cam_x"],
                                   run.frames[22]["cam_z"] - run.frames[12]["cam_z"]);
  EXPECT_NEAR(walked, 5 * 8, 0.01) << "back, eight a frame";
}

TEST(PadEndToEnd, APadDemoReplaysTheSameWithAnySettings) {
  const std::string dir = shell_test::MakeFolder();
  const std::string demo = dir + "/demo.txt";
  GameRun recorded = PlayPad(std::string(kUnpause) + "5 pad axis LeftX 20000\n8 pad axis RightX -9000\n"
                                                     "12 pad button down A\n13 pad button up A\n",
                             "pad_speed = 2\npad_dead_zone = 0.1\n", "--record " + demo);
  ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
  const std::string text = shell_test::ReadFile(demo);
  // (20000 - 3276.7) / (32767 - 3276.7) of full travel, times 2; the
  // right stick without the paddle speed.
  EXPECT_NE(text.find("\n5 pad axis LeftX 37163\n"), std::string::npos)
      << "the value as the game took it:\n" << text;
  EXPECT_NE(text.find("\n8 pad axis RightX -6359\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\n12 pad button down A\n"), std::string::npos) << text;
  for (const char* settings : {"", "pad_speed = 0.5\npad_dead_zone = 0.9\n"}) {
    SCOPED_TRACE(settings);
    std::ofstream(dir + "/replay.ini") << settings;
    shell_test::Outcome o = shell_test::RunProgram(
        dir, std::string("--headless --input demo.txt --trace replay.tsv ") +
                 (*settings ? "--config replay.ini" : "--no-config"));
    ASSERT_EQ(o.code, 0) << o.err;
    bool header = false;
    EXPECT_EQ(shell_test::ParseTrace(shell_test::ReadFile(dir + "/replay.tsv"), header),
              recorded.frames);
  }
  shell_test::RemoveFolder(dir);
}

TEST(PadEndToEnd, ABadPadLineIsRefusedWithItsNumber) {
  for (const char* line : {"3 pad button down Z", "3 pad axis LeftZ 5", "3 pad axis LeftX 999999",
                           "3 pad button left A", "3 pad"}) {
    GameRun run = PlayPad(std::string(kUnpause) + line + "\n");
    EXPECT_EQ(run.exit_code, 2) << line;
    EXPECT_NE(run.err.find("input.txt:3:"), std::string::npos) << line << ": " << run.err;
  }
}

}  // namespace
