// A stall of the process (stopped, suspended, held in a debugger) through
// the real program: a demo whose clock jumps in one frame. A frame longer
// than a quarter of a second moves the ball not at all, as if paused; a
// frame of a quarter second or less moves it as it always did.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/game/pcx_fixture.h"
#include "tests/shell_run.h"

namespace {

using shell_test::ParseTrace;
using shell_test::ReadFile;
using shell_test::RunProgram;
using shell_test::TraceRow;

class Stall : public ScratchDirTest {
 protected:
  // The trace of the recorded demo replayed with `jump` ms added to every
  // clock reading from frame kJump on.
  std::vector<TraceRow> Replay(long jump) {
    std::ifstream in("demo.txt");
    std::ofstream out("jumped.txt");
    for (std::string line; std::getline(in, line);) {
      std::istringstream words(line);
      long frame = 0, ms = 0;
      std::string kind;
      if (words >> frame >> kind >> ms && kind == "clock" && frame >= kJump) {
        line = std::to_string(frame) + " clock " + std::to_string(ms + jump);
      }
      out << line << "\n";
    }
    out.close();
    const std::string options = "--headless --input jumped.txt --trace jumped.tsv";
    EXPECT_EQ(RunProgram(dir_.string(), options).code, 0);
    bool header = false;
    return ParseTrace(ReadFile("jumped.tsv"), header);
  }
  static const long kJump = 20;
};

TEST_F(Stall, AFrameLongerThanAQuarterSecondMovesTheBallNotAtAll) {
  std::ofstream("play.txt") << "1 key down P\n2 key up P\n";
  ASSERT_EQ(RunProgram(dir_.string(),
                       "--headless --seed 3 --frame-ms 20 --frames 40 --input play.txt "
                       "--record demo.txt --trace played.tsv")
                .code,
            0);
  bool header = false;
  std::vector<TraceRow> played = ParseTrace(ReadFile("played.tsv"), header);
  ASSERT_GT(played.size(), 30u);
  ASSERT_NE(played[kJump]["ball_z"], played[kJump - 1]["ball_z"]) << "the ball is in play";

  const struct {
    long jump;     // ms added to the frame's 20
    bool stalled;  // the ball waits it out
  } cases[] = {{230, false}, {231, true}, {10000, true}};
  for (const auto& c : cases) {
    std::vector<TraceRow> replayed = Replay(c.jump);
    ASSERT_EQ(replayed.size(), played.size()) << c.jump;
    for (long f = 0; f < kJump; f++) EXPECT_EQ(replayed[f], played[f]) << c.jump << ", frame " << f;
    // The frame's length is measured as it ends (its dt2), and the ball
    // moves by it in the frame after.
    TraceRow measured = replayed[kJump], moved = replayed[kJump + 1];
    EXPECT_NEAR(measured["dt2"], (20 + c.jump) / 1000.0, 1e-6) << c.jump;
    if (c.stalled) {
      for (const char* axis : {"ball_x", "ball_y", "ball_z"})
        EXPECT_EQ(moved[axis], measured[axis]) << c.jump << ", " << axis;
      // The next frame is 20 ms again, and the ball moves on by it.
      EXPECT_NEAR(replayed[kJump + 2]["ball_z"] - moved["ball_z"], 0.02 * moved["ball_dz"], 1e-3);
    } else {
      EXPECT_NEAR(moved["ball_z"] - measured["ball_z"], 0.25 * measured["ball_dz"], 1e-3);
    }
  }
}

}  // namespace
