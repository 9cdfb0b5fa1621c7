// The controls through the real program: scripted mouse and key lines in,
// the per-frame trace out.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "tests/shell_run.h"

namespace {

using shell_test::GameRun;
using shell_test::TraceRow;

// The game headless with a 20 ms virtual frame and a fixed seed for the
// given number of frames; its standard error goes with its output.
GameRun RunGame(const std::string& script, int frames, const std::string& extra = "") {
  return shell_test::RunGame(script, "--frames " + std::to_string(frames) + " " + extra, true);
}

double Sin(double degrees) { return std::sin(degrees * std::numbers::pi / 180); }
double Cos(double degrees) { return std::cos(degrees * std::numbers::pi / 180); }

// The game starts paused, with the camera at preset 13: (282, 392, -330),
// yaw 45, pitch 315. One scripted event is taken per frame.
TEST(ControlsEndToEnd, MouseLinesMoveThePaddleOnlyWhileRunning) {
  // Frame 6 puts the paddle at (10, 4). Frame 8 would take x to 110 and is held at 56; frame 10
  // would take y from 4 to -96 and is held at -56.
  GameRun run = RunGame(
      "2 mouse 10 0\n"
      "3 key down p\n"
      "4 key up p\n"
      "6 mouse 10 -4\n"
      "8 mouse 100 0\n"
      "10 mouse 0 100\n",
      12);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  // frames[n] is the row of frame n, so this must stop the test before the indexing below if the
  // run was cut short.
  ASSERT_GE(run.frames.size(), 12u);
  EXPECT_EQ(run.frames[2]["pause"], 1);
  EXPECT_EQ(run.frames[2]["paddle_x"], 0) << "paused: the mouse does not move the paddle";
  EXPECT_EQ(run.frames[3]["pause"], 0);
  // The motion sent during the pause was dropped, not saved up for when the game goes on.
  EXPECT_EQ(run.frames[5]["paddle_x"], 0);
  EXPECT_EQ(run.frames[6]["paddle_x"], 10);
  EXPECT_EQ(run.frames[6]["paddle_y"], 4) << "pushing the mouse away raises the paddle";
  EXPECT_EQ(run.frames[8]["paddle_x"], 56) << "held inside the arena";
  EXPECT_EQ(run.frames[10]["paddle_y"], -56);
  EXPECT_EQ(run.frames[11]["cam_yaw"], 45) << "the camera stays put";
}

// Pointer motion of a frame is summed by the device; a sum past what its
// 32-bit count holds is held at the largest count, not wrapped over to the
// other side, on every build.
TEST(ControlsEndToEnd, ASummedMotionPastTheLargestCountStaysOnItsSide) {
  for (int lines : {2147, 2148, 4000}) {
    std::string script = "3 key down p\n4 key up p\n";
    for (int i = 0; i < lines; i++) script += "6 motion 1000000 -1000000\n";
    GameRun run = RunGame(script, 8);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_GE(run.frames.size(), 8u);
    EXPECT_EQ(run.frames[7]["paddle_x"], 56) << lines << " lines";
    EXPECT_EQ(run.frames[7]["paddle_y"], 56) << lines << " lines";
  }
}

TEST(ControlsEndToEnd, TheRightButtonSteersTheCameraEvenWhilePaused) {
  // 20 counts turn the yaw from 45 to 43. The 8 counts back in frame 5 then use that new heading:
  // x goes to about 287.46 and z to about -335.85.
  GameRun run = RunGame(
      "2 button down right\n"
      "3 mouse 20 0\n"
      "5 mouse 0 8\n"
      "7 button up right\n"
      "8 mouse 5 0\n",
      10);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_GE(run.frames.size(), 10u);
  EXPECT_EQ(run.frames[3]["cam_yaw"], 43) << "moving right turns right, a tenth of a degree a count";
  // Pulling the mouse back steps back along the heading of the last rebuild.
  EXPECT_NEAR(run.frames[5]["cam_x"], 282 + 8 * Sin(43), 1e-3);
  EXPECT_NEAR(run.frames[5]["cam_z"], -330 - 8 * Cos(43), 1e-3);
  // Had the button still counted as held, the 5 counts of frame 8 would have turned the yaw to
  // 42.5.
  EXPECT_EQ(run.frames[9]["cam_yaw"], 43) << "released: paused mouse motion does nothing";
  EXPECT_EQ(run.frames[9]["paddle_x"], 0);
  EXPECT_EQ(run.frames[9]["paddle_y"], 0);
}

TEST(ControlsEndToEnd, AReleaseMissedWhileAwayDoesNotLeaveTheButtonHeld) {
  // The button is released in frame 6, between losing the focus and getting it back. If it were
  // still taken as held in frame 10, the 12 counts would turn the yaw to 43.8 and leave the paddle
  // at 0.
  GameRun run = RunGame(
      "1 key down p\n"
      "2 key up p\n"
      "3 button down right\n"
      "5 focus out\n"
      "6 button up right\n"
      "7 focus in\n"
      "10 mouse 12 0\n",
      12);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_GE(run.frames.size(), 12u);
  EXPECT_EQ(run.frames[10]["paddle_x"], 12) << "the mouse steers the paddle again";
  EXPECT_EQ(run.frames[10]["cam_yaw"], 45);
}

TEST(ControlsEndToEnd, CameraModeKeyWalksThePresets) {
  // Indexed by mode, each row being x, y, z, yaw, pitch. Modes 0 to 3 have no row of their own;
  // the empty ones only keep the index equal to the mode.
  static const int kPresets[22][5] = {
      {}, {}, {}, {},
      {0, 512, -40, 0, 270},     {304, 304, -40, 90, 315},   {400, 0, -40, 90, 0},
      {304, -304, -40, 90, 45},  {0, -512, -40, 180, 90},    {-304, -304, -40, 270, 45},
      {-400, 0, -40, 270, 0},    {-304, 304, -40, 270, 315}, {0, 368, -414, 0, 315},
      {282, 392, -330, 45, 315}, {296, 0, -354, 45, 0},      {282, -392, -330, 45, 45},
      {0, -368, -414, 0, 45},    {-282, -392, -330, 315, 45}, {-296, 0, -354, 315, 0},
      {-282, 392, -330, 315, 315}, {0, 0, -512, 0, 0},       {-384, 384, 0, 270, 315},
  };
  // Thirteen presses, one every two frames: 14, ..., 21, 0, 1, 2, 3, 4.
  std::string script;
  // Press n goes down in frame 2 + 2n and up in the next, as one event is taken per frame. The
  // last release is in frame 27, inside the 30 frames asked for.
  for (int press = 0; press < 13; press++) {
    script += std::to_string(2 + 2 * press) + " key down r\n";
    script += std::to_string(3 + 2 * press) + " key up r\n";
  }
  GameRun run = RunGame(script, 30);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_GE(run.frames.size(), 29u);
  // The game starts in mode 13, so the first press gives 14; after 21 the count wraps to 0.
  const int expected_modes[] = {14, 15, 16, 17, 18, 19, 20, 21, 0, 1, 2, 3, 4};
  for (int press = 0; press < 13; press++) {
    TraceRow& row = run.frames[2 + 2 * press];
    const int mode = expected_modes[press];
    ASSERT_EQ(row["mode"], mode) << "press " << press;
    EXPECT_EQ(run.frames[3 + 2 * press]["mode"], mode) << "one press, one step";
    // Skips modes 2 and 3, whose camera moves with the ball or the paddle and so has no fixed
    // numbers; they are checked after the loop.
    if (mode < 4 && mode != 0 && mode != 1) continue;
    const int* view = kPresets[mode >= 4 ? mode : 21];  // 0 and 1 stay at preset 21's spot
    EXPECT_EQ(row["cam_x"], view[0]) << "mode " << mode;
    EXPECT_EQ(row["cam_y"], view[1]) << "mode " << mode;
    EXPECT_EQ(row["cam_z"], view[2]) << "mode " << mode;
    EXPECT_EQ(row["cam_pitch"], view[4]) << "mode " << mode;
    // In mode 1 the heading faces the centre: from (-384, y, 0) that is -90, kept as 270.
    EXPECT_NEAR(row["cam_yaw"], view[3], 1e-3) << "mode " << mode;
  }
  // Riding with the ball and sitting in the paddle.
  TraceRow& ball = run.frames[2 + 2 * 10];
  // Presses 10 and 11 are the ones that reach modes 2 and 3, in frames 22 and 24.
  EXPECT_EQ(ball["cam_x"], ball["ball_x"]);
  EXPECT_EQ(ball["cam_z"], ball["ball_z"]);
  TraceRow& paddle = run.frames[2 + 2 * 11];
  EXPECT_EQ(paddle["cam_x"], paddle["paddle_x"]);
  EXPECT_EQ(paddle["cam_y"], paddle["paddle_y"]);
}

TEST(ControlsEndToEnd, HoldingRRepeatsAtTheKeyboardsRepeat) {
  // A second key-down without a key-up is the keyboard's auto-repeat.
  GameRun run = RunGame("2 key down r\n3 key down r\n4 key down r\n5 key up r\n", 8);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_GE(run.frames.size(), 8u);
  // Three key-downs with no release between them make three steps, 13 to 16. Frame 7 shows that
  // the release adds none.
  EXPECT_EQ(run.frames[2]["mode"], 14);
  EXPECT_EQ(run.frames[3]["mode"], 15);
  EXPECT_EQ(run.frames[7]["mode"], 16);
}

TEST(ControlsEndToEnd, KeysMoveTheCameraByTheRates) {
  // Each key is held for frames [down, up): two frames each.
  struct Case {
    const char* modifier;  // held around the key, or null
    const char* key;
    const char* column;
    // The signed change in one frame, with the modifier's effect already in it.
    double per_frame;
  } cases[] = {
      {nullptr, "home", "cam_y", 8},     {"shift", "end", "cam_y", -16},
      {"ctrl", "pageup", "cam_pitch", 0.125}, {"m", "left", "cam_yaw", 32},
      {nullptr, "right", "cam_yaw", -2}, {nullptr, "pagedown", "cam_pitch", -1},
  };
  for (const Case& c : cases) {
    std::string script;
    // The modifier goes down before the row of frame 2, which is the baseline, and is never
    // released. Each case is a run of its own, so it cannot reach the next one.
    if (c.modifier) script += std::string("1 key down ") + c.modifier + "\n";
    script += std::string("3 key down ") + c.key + "\n";
    script += std::string("5 key up ") + c.key + "\n";
    GameRun run = RunGame(script, 8);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_GE(run.frames.size(), 8u);
    // Only frames 3 and 4 move the camera: shift with end gives 2 * -16 = -32. The largest turn, m
    // with left, takes the yaw from 45 to 109, well short of wrapping at 360, so a plain
    // difference is enough. No case presses p, so the keys are shown to work during the pause.
    EXPECT_NEAR(run.frames[7][c.column] - run.frames[2][c.column], 2 * c.per_frame, 1e-3)
        << c.key;
  }
}

TEST(ControlsEndToEnd, WalkingFollowsTheHeading) {
  struct Case {
    const char* key;
    // Up and down are opposite steps along the heading, z and x opposite steps at right angles to
    // it. Each is 8 long, about 5.657 on either axis at yaw 45.
    double dx, dz;  // per frame at yaw 45
  } cases[] = {
      {"up", -8 * Sin(45), 8 * Cos(45)},
      {"down", 8 * Sin(45), -8 * Cos(45)},
      {"z", -8 * Cos(45), -8 * Sin(45)},
      {"x", 8 * Cos(45), 8 * Sin(45)},
  };
  for (const Case& c : cases) {
    GameRun run = RunGame(std::string("3 key down ") + c.key + "\n6 key up " + c.key + "\n", 8);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_GE(run.frames.size(), 8u);
    // The key is held for frames 3, 4 and 5. For "up" that is about -16.97 in x and +16.97 in z,
    // from the start at 282 and -330.
    EXPECT_NEAR(run.frames[7]["cam_x"] - 282, 3 * c.dx, 1e-3) << c.key;
    EXPECT_NEAR(run.frames[7]["cam_z"] + 330, 3 * c.dz, 1e-3) << c.key;
    // The camera looks along pitch 315, yet walking stays level: the whole step goes into x and z.
    EXPECT_EQ(run.frames[7]["cam_y"], 392);
  }
}

TEST(ControlsEndToEnd, AFailedMouseSetUpIsReportedAndTheGameGoesOn) {
  // The plain run shows the line a working mouse gives, so the "ugh: 0" below can be put down to
  // the option.
  GameRun ok = RunGame("", 2);
  EXPECT_NE(ok.out.find("ugh: 1\n"), std::string::npos) << ok.out;

  GameRun run = RunGame("1 key down p\n2 key up p\n4 mouse 10 10\n", 6, "--mouse-fail 3");
  ASSERT_EQ(run.exit_code, 0) << run.out;
  const size_t named = run.out.find("SetDataFormat\n");
  ASSERT_NE(named, std::string::npos) << run.out;
  const size_t ugh = run.out.find("ugh: 0\n");
  ASSERT_NE(ugh, std::string::npos) << run.out;
  // The step that failed must be named before the result line.
  EXPECT_LT(named, ugh);
  ASSERT_GE(run.frames.size(), 6u);
  // The game has left the pause by now, so the paddle's 0 comes from the missing mouse and not
  // from the pause.
  EXPECT_EQ(run.frames[5]["pause"], 0);
  EXPECT_EQ(run.frames[5]["paddle_x"], 0) << "no mouse, no motion";
}

}  // namespace

namespace {

// A pause line pauses a game that plays, and never resumes one (P does);
// a focus loss in a script pauses nothing: only the window system's focus
// loss makes a pause, and a demo holds it as a line of its own.
TEST(ControlsEndToEnd, APauseLinePausesAndAScriptedFocusLossDoesNot) {
  const struct {
    const char* script;
    int pause_at_10, pause_at_20;
  } cases[] = {
      {"2 key down p\n3 key up p\n8 pause\n", 1, 1},
      {"2 key down p\n3 key up p\n8 pause\n12 key down p\n13 key up p\n15 pause\n", 1, 1},
      {"2 key down p\n3 key up p\n8 pause\n12 key down p\n13 key up p\n", 1, 0},
      {"5 pause\n", 1, 1},  // paused already: it stays so
      {"2 key down p\n3 key up p\n8 focus out\n12 focus in\n", 0, 0},
  };
  for (const auto& c : cases) {
    GameRun run = RunGame(c.script, 22);
    ASSERT_EQ(run.exit_code, 0) << run.out;
    ASSERT_GE(run.frames.size(), 21u);
    EXPECT_EQ(run.frames[10]["pause"], c.pause_at_10) << c.script;
    EXPECT_EQ(run.frames[20]["pause"], c.pause_at_20) << c.script;
  }
}

// The home input (H pressed in the window, a `home` line in a demo) brings
// the camera back to its start-up place and view, from a view of R's and
// after flying; an H key line, as demos of earlier versions hold it, does
// nothing, as it did then.
TEST(ControlsEndToEnd, HomeBringsTheCameraHomeAndAnOldDemosHDoesNothing) {
  const std::string moves =
      "2 key down r\n3 key up r\n4 key down Up\n8 key up Up\n"
      "9 key down r\n10 key down r\n11 key up r\n12 key down Left\n14 key up Left\n";
  GameRun run = RunGame(moves + "15 key down h\n15 home\n16 key up h\n", 20);
  GameRun old = RunGame(moves + "15 key down h\n16 key up h\n", 20);
  ASSERT_EQ(run.exit_code, 0) << run.out;
  ASSERT_EQ(old.exit_code, 0) << old.out;
  ASSERT_GE(run.frames.size(), 19u);
  ASSERT_GE(old.frames.size(), 19u);
  TraceRow& start = run.frames[0];
  TraceRow& moved = run.frames[14];
  TraceRow& home = run.frames[18];
  EXPECT_NE(moved["mode"], start["mode"]);
  for (const char* column : {"mode", "cam_x", "cam_y", "cam_z", "cam_yaw", "cam_pitch"}) {
    EXPECT_EQ(home[column], start[column]) << column;
    EXPECT_EQ(old.frames[18][column], moved[column]) << column;
  }
}

}  // namespace
