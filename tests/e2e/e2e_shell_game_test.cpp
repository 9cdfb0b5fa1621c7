// The game shell through the real program: start-up lines, the frame loop
// and its clock, the commands, the keys and the ways out.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "tests/shell_run.h"

using shell_test::CountLines;
using shell_test::FindLine;
using shell_test::GameRun;
using shell_test::RunGame;

namespace {

TEST(ShellStartUp, ConsoleLinesComeInTheStartUpOrder) {
  GameRun run = RunGame("", "--frames 2");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  int ugh = FindLine(run, "ugh: 1");
  int count = FindLine(run, "Count: 1 type: 0");
  ASSERT_GE(ugh, 0) << run.out;
  EXPECT_GT(count, ugh) << "the board opens after the mouse line";
  EXPECT_EQ(run.frames.size(), 3u) << "passes 0 to 2, then the close is worked off";

  GameRun boards = RunGame("", "--frames 2 --boards 2");
  EXPECT_GE(FindLine(boards, "Count: 2 type: 0"), 0) << boards.out;

  GameRun no_mouse = RunGame("", "--frames 2 --mouse-fail 1");
  int reason = FindLine(no_mouse, "DirectInputCreate");
  ASSERT_GE(reason, 0) << no_mouse.out;
  EXPECT_EQ(FindLine(no_mouse, "ugh: 0"), reason + 1);
  EXPECT_EQ(no_mouse.exit_code, 0);
}

TEST(ShellStartUp, WithoutABoardTheFailureLinesComeInOrderAndNoFrameRuns) {
  // The keys have no effect: nothing but the message pump runs.
  GameRun run = RunGame("1 key down Q\n", "--frames 5 --boards 0", true);
  EXPECT_EQ(run.exit_code, 0) << "Q does nothing without a board; the close ends the run";
  int stderr_line = FindLine(run, "main: grSstQueryHardware failed!");
  int console = FindLine(run, "Egad, Try this again when you have a Voodoo Card!");
  ASSERT_GE(stderr_line, 0) << run.out;
  EXPECT_EQ(console, stderr_line + 1);
  EXPECT_EQ(FindLine(run, " It's worth it!"), console + 1);
  EXPECT_GE(FindLine(run, "Egad, Try this again when you have a Voodoo Card!", console + 2),
            0) << "the message box comes last";
  EXPECT_LT(FindLine(run, "Count: 0 type: 0"), 0);
  EXPECT_TRUE(run.has_trace_header);
  EXPECT_TRUE(run.frames.empty()) << "no frame is ever drawn";
}

TEST(ShellStartUp, ABusyBoardIsReportedOnTheConsoleAndInABox) {
  GameRun run = RunGame("", "--frames 3 --board-busy");
  EXPECT_EQ(run.exit_code, 0);
  EXPECT_GE(FindLine(run, "Count: 1 type: 0"), 0);
  EXPECT_EQ(CountLines(run, "Egad, Voodoo unable to grab frame buffer space!"), 1);
  EXPECT_NE(run.err.find("Egad, Voodoo unable to grab frame buffer space!"), std::string::npos);
  EXPECT_TRUE(run.frames.empty());
}

TEST(ShellStartUp, AMissingPictureEndsTheRunWithItsName) {
  std::string empty = shell_test::MakeFolder();
  GameRun run = RunGame("", "--frames 3 --data " + empty);
  shell_test::RemoveFolder(empty);
  EXPECT_NE(run.exit_code, 0);
  EXPECT_NE(run.err.find("0.pcx"), std::string::npos) << run.err;
  EXPECT_TRUE(run.frames.empty());
}

TEST(ShellFrames, TheGameStartsPausedAndPTogglesOncePerKeyDown) {
  // Frame 4 is an auto-repeat of the key held since frame 2.
  GameRun run = RunGame("2 key down P\n4 key down P\n6 key up P\n8 key down P\n9 key up P\n",
                        "--frames 12");
  ASSERT_EQ(run.frames.size(), 13u) << run.err;
  const int expected[] = {1, 1, 0, 0, 1, 1, 1, 1, 0, 0, 0, 0};
  for (int f = 0; f < 12; f++) EXPECT_EQ(run.frames[f]["pause"], expected[f]) << "frame " << f;
  // Paused, the ball stays at its start; it moves from the frame after P.
  EXPECT_EQ(run.frames[2]["ball_z"], run.frames[0]["ball_z"]);
  EXPECT_NEAR(run.frames[3]["ball_z"] - run.frames[2]["ball_z"], 0.02 * run.frames[2]["ball_dz"],
              1e-3);
  EXPECT_EQ(run.frames[5]["ball_z"], run.frames[4]["ball_z"]) << "paused again at frame 4";
}

TEST(ShellFrames, TheVirtualClockGivesEachFrameItsLength) {
  GameRun run = RunGame("0 key down P\n1 key up P\n", "--frames 6 --frame-ms 50");
  ASSERT_GE(run.frames.size(), 6u);
  for (const auto& row : run.frames) EXPECT_FLOAT_EQ(row.at("dt2"), 0.05f);
  // Unpaused at the end of frame 0: frame 1 moves by 50 ms of velocity.
  EXPECT_NEAR(run.frames[1]["ball_x"] - run.frames[0]["ball_x"], 0.05 * run.frames[0]["ball_dx"],
              1e-3);
  EXPECT_NEAR(run.frames[1]["ball_y"] - run.frames[0]["ball_y"], 0.05 * run.frames[0]["ball_dy"],
              1e-3);
}

TEST(ShellFrames, DiagnosticsPrintFourLinesAFrameAndTheMeasuringWindowRestarts) {
  // I is held for frames 48, 49 and 50; with 20 ms frames the window of
  // one second ends at frame 49.
  GameRun run = RunGame("48 key down I\n51 key up I\n", "--frames 53");
  EXPECT_EQ(CountLines(run, "Camera X: "), 3);
  EXPECT_EQ(CountLines(run, "Yaw: "), 3);
  EXPECT_GE(FindLine(run, "Camera X: 282.000000,Y: 392.000000,Z: -330.000000,"), 0) << run.out;
  EXPECT_GE(FindLine(run, "Yaw: 45.000000,Pitch: 315.000000,Zoom: 1024.000000 Mode: 13 0.000000"),
            0);
  int first = FindLine(run, "Frame: 48 FPS: 48.979592");
  ASSERT_GE(first, 0) << run.out;
  EXPECT_EQ(run.lines[first - 1].rfind("dx: ", 0), 0u);
  EXPECT_EQ(run.lines[first - 1].substr(run.lines[first - 1].size() - 4), ", 31");
  EXPECT_EQ(FindLine(run, "Frame: 0 FPS: 49.000000"), first + 4)
      << "the frame that starts a window shows the rate of the one that ended";
  EXPECT_EQ(FindLine(run, "Frame: 1 FPS: 50.000000"), first + 8);
}

TEST(ShellFrames, HeldKeysActEveryFrameAndKnockOutScoresNothing) {
  GameRun run = RunGame("1 key down Home\n4 key up Home\n6 key down E\n7 key up E\n", "--frames 9");
  ASSERT_GE(run.frames.size(), 9u);
  EXPECT_EQ(run.frames[0]["cam_y"], 392);
  EXPECT_EQ(run.frames[3]["cam_y"], 392 + 3 * 8) << "Home rises 8 a frame while held";
  EXPECT_EQ(run.frames[5]["cam_y"], 392 + 3 * 8);
  EXPECT_EQ(run.frames[5]["in_play"], 144);
  EXPECT_EQ(run.frames[6]["in_play"], 0);
  EXPECT_EQ(run.frames[6]["fading"], 144);
  EXPECT_EQ(run.frames[8]["score"], 0);
}

TEST(ShellFrames, RestartRebuildsBallAndBricksAndKeepsTheScore) {
  GameRun run =
      RunGame("0 key down P\n1 key up P\n3 key down E\n4 key up E\n10 key down S\n11 key up S\n",
              "--frames 12");
  ASSERT_GE(run.frames.size(), 12u);
  EXPECT_NE(run.frames[9]["ball_z"], run.frames[0]["ball_z"]);
  EXPECT_LT(run.frames[9]["in_play"], 144);
  EXPECT_EQ(run.frames[10]["in_play"], 144);
  EXPECT_EQ(run.frames[10]["ball_z"], run.frames[0]["ball_z"]) << "served again from the start";
  EXPECT_EQ(run.frames[10]["pause"], 0) << "a restart leaves the pause as it was";
  EXPECT_EQ(run.frames[10]["score"], run.frames[9]["score"]);
}

TEST(ShellKeys, AltAndKeysHeldWithAltNeverReachTheGame) {
  // Alt+P leaves the pause, Alt+Q does not quit, F10 is a system key.
  GameRun run = RunGame(
      "1 key down Alt\n2 key down P\n3 key up P\n4 key down Q\n5 key up Q\n6 key up Alt\n"
      "7 key down F10\n8 key up F10\n",
      "--frames 10");
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.frames.size(), 11u);
  for (const auto& row : run.frames) EXPECT_EQ(row.at("pause"), 1);
}

TEST(ShellKeys, AKeyHeldAcrossAFocusLossStaysDown) {
  // The key-up comes while the window is away, so the game never sees it.
  GameRun run = RunGame(
      "1 key down Home\n3 focus out\n5 key up Home\n7 focus in\n12 key down Home\n13 key up Home\n",
      "--frames 16");
  ASSERT_GE(run.frames.size(), 16u);
  EXPECT_EQ(run.frames[11]["cam_y"] - run.frames[10]["cam_y"], 8) << "still rising";
  EXPECT_EQ(run.frames[15]["cam_y"], run.frames[14]["cam_y"]) << "released by a new press";
}

struct QuitCase {
  const char* script;
  long last_frame;  // the last frame written to the trace
};

TEST(ShellQuit, EveryWayOutEndsWithExitCodeZero) {
  const QuitCase cases[] = {
      {"3 key down Q\n", 2},   // at once: the frame of Q is never finished
      {"3 key down F2\n", 2},
      {"3 close\n", 3},        // the close at 3 posts the quit, taken at the pump of 4
      {"", 20},                // --frames 20: closed after pass 20
  };
  for (const QuitCase& c : cases) {
    GameRun run = RunGame(c.script, "--frames 20");
    EXPECT_EQ(run.exit_code, 0) << c.script;
    ASSERT_FALSE(run.frames.empty()) << c.script;
    EXPECT_EQ(run.frames.back()["frame"], c.last_frame) << c.script;
  }
}

}  // namespace

namespace {

unsigned BigEndian32(const std::string& bytes, size_t at) {
  unsigned value = 0;
  for (size_t i = 0; i < 4; i++) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

TEST(ShellScreenshot, TheLastShownFrameIsWrittenAsAPngAtExit) {
  std::string dir = shell_test::MakeFolder();
  GameRun run = RunGame("", "--frames 3 --screenshot " + dir + "/shot.png");
  std::string png = shell_test::ReadFile(dir + "/shot.png");
  EXPECT_EQ(run.exit_code, 0) << run.err;
  ASSERT_GE(png.size(), 24u);
  EXPECT_EQ(png.substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));
  EXPECT_EQ(png.substr(12, 4), "IHDR");
  EXPECT_EQ(BigEndian32(png, 16), 640u);
  EXPECT_EQ(BigEndian32(png, 20), 480u);

  // Without a board no frame is ever shown: nothing is written, it says
  // so, and the run failed.
  GameRun none = RunGame("", "--frames 3 --boards 0 --screenshot " + dir + "/none.png");
  EXPECT_EQ(none.exit_code, 1);
  EXPECT_TRUE(shell_test::ReadFile(dir + "/none.png").empty());
  EXPECT_NE(none.err.find("no screenshot"), std::string::npos) << none.err;

  // A screenshot that cannot be written is a failure.
  GameRun bad = RunGame("", "--frames 3 --screenshot " + dir + "/no/such/folder/shot.png");
  EXPECT_EQ(bad.exit_code, 1);
  EXPECT_NE(bad.err.find("cannot write the screenshot"), std::string::npos) << bad.err;
  shell_test::RemoveFolder(dir);
}

}  // namespace
