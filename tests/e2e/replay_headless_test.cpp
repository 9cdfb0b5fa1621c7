// Demo files: a run recorded with --record and replayed with --input gives
// the same trace and the same last frame, byte for byte, even on the real
// clock and a seed from the calendar time; the demo's own lines are
// checked; a demo cut short ends where its file ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "events/tape.h"
#include "events/grammar.h"  // the key names the demo writes
#include "events/key_codes.h"
#include "tests/shell_run.h"

namespace {

using shell_test::DemoLines;
using shell_test::ReadFile;
using shell_test::SplitLines;

// The game headless in dir with the given options; its exit code.
int RunIn(const std::string& dir, const std::string& options, std::string* err = nullptr) {
  shell_test::Outcome o = shell_test::RunProgram(dir, "--headless " + options);
  if (err) *err = o.err;
  return o.code;
}

// A game that uses every kind of input: keys (with Shift held and an
// auto-repeat), device motion past the 16 events of the buffer in one
// frame, the wheel, buttons (the right one turns the camera), a focus
// change with a button released while away, auto-play, knock-out and a
// restart.
const char kPlayedGame[] =
    "1 key down P\n2 key up P\n"
    "10 mouse 30 -12\n12 mouse -7 4\n"
    "20 button down right\n21 mouse 25 10\n22 button up right\n"
    "30 key down Shift\n31 key down Up\n32 key down Up\n40 key up Up\n41 key up Shift\n"
    "50 mouse 1 1\n50 mouse 2 2\n50 mouse 3 3\n50 mouse 4 4\n50 mouse 5 5\n50 mouse 6 6\n"
    "50 mouse 7 7\n50 mouse 8 8\n50 mouse 9 9\n50 mouse 10 10\n"
    "60 wheel 120\n61 motion 9 -3\n"
    "70 button down left\n75 focus out\n78 button up left\n80 focus in\n"
    "90 key down C\n91 key up C\n"
    "150 key down E\n151 key up E\n"
    "200 key down S\n201 key up S\n"
    "230 key down R\n231 key up R\n";

class ReplayHeadless : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::MakeFolder();
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ + "/played.txt") << kPlayedGame;
  }
  void TearDown() override { shell_test::RemoveFolder(dir_); }
  std::string dir_;
};

TEST_F(ReplayHeadless, ARunOnTheRealClockReplaysToTheSameTraceAndLastFrame) {
  // The real clock and a seed from the calendar: only the demo can tell
  // the replay what they said.
  ASSERT_EQ(RunIn(dir_,
                  "--frames 300 --input played.txt --record demo.txt --trace played.tsv "
                  "--screenshot played.png"),
            0);
  std::vector<std::string> demo = DemoLines(dir_ + "/demo.txt");
  ASSERT_FALSE(demo.empty());
  EXPECT_EQ(demo[0].rfind("0 seed ", 0), 0u) << demo[0];
  EXPECT_EQ(demo.back().rfind("300 clock ", 0), 0u) << "the last frame's reading";

  // A virtual clock asked for on the replay gives way to the demo's
  // readings; the replay recorded again writes the same demo.
  std::string err;
  ASSERT_EQ(RunIn(dir_,
                  "--input demo.txt --frame-ms 50 --trace replay.tsv --screenshot replay.png "
                  "--record again.txt",
                  &err),
            0);
  EXPECT_EQ(err, "");
  const std::string played = ReadFile(dir_ + "/played.tsv");
  EXPECT_GT(SplitLines(played).size(), 300u);
  EXPECT_TRUE(played == ReadFile(dir_ + "/replay.tsv")) << "the traces differ";
  const std::string shot = ReadFile(dir_ + "/played.png");
  EXPECT_FALSE(shot.empty());
  EXPECT_TRUE(shot == ReadFile(dir_ + "/replay.png")) << "the last frames differ";
  EXPECT_EQ(DemoLines(dir_ + "/again.txt"), demo);
}

TEST_F(ReplayHeadless, ADemoCutShortEndsWhereItsFileEnds) {
  // A run that was killed leaves its demo as far as it got.
  ASSERT_EQ(RunIn(dir_,
                  "--frames 300 --frame-ms 16 --input played.txt --record demo.txt "
                  "--trace played.tsv"),
            0);
  std::vector<std::string> demo = DemoLines(dir_ + "/demo.txt");
  std::ofstream cut(dir_ + "/cut.txt");
  for (const std::string& line : demo) {
    cut << line << "\n";
    if (line == "150 clock 2416") break;
  }
  cut.close();
  ASSERT_EQ(RunIn(dir_, "--input cut.txt --trace cut.tsv"), 0) << "the replay ends on its own";
  std::vector<std::string> played = SplitLines(ReadFile(dir_ + "/played.tsv"));
  std::vector<std::string> replayed = SplitLines(ReadFile(dir_ + "/cut.tsv"));
  ASSERT_GE(replayed.size(), 152u);
  EXPECT_LE(replayed.size(), 155u) << "the window is closed soon after the demo's end";
  for (size_t i = 0; i < 152; i++) EXPECT_EQ(replayed[i], played[i]) << "trace line " << i;
}

// Found by the demo fuzz target: the close that ends a demo past its last
// reading was not written to a demo recorded of that replay, which then
// replayed a frame longer.
TEST_F(ReplayHeadless, AReplayRecordedAgainEndsInTheSameFrameAsItsDemo) {
  ASSERT_EQ(RunIn(dir_, "--frames 60 --frame-ms 16 --input played.txt --record demo.txt"), 0);
  std::vector<std::string> demo = DemoLines(dir_ + "/demo.txt");
  std::ofstream cut(dir_ + "/cut.txt");
  for (const std::string& line : demo) {
    cut << line << "\n";
    if (line.rfind("40 clock ", 0) == 0) break;
  }
  cut.close();
  ASSERT_EQ(RunIn(dir_, "--input cut.txt --trace cut.tsv --record again.txt"), 0);
  std::string err;
  ASSERT_EQ(RunIn(dir_, "--input again.txt --trace again.tsv", &err), 0);
  EXPECT_EQ(err, "");
  EXPECT_EQ(SplitLines(ReadFile(dir_ + "/again.tsv")), SplitLines(ReadFile(dir_ + "/cut.tsv")));
}

TEST_F(ReplayHeadless, ADemoKilledMidLineReplaysToItsLastWholeLine) {
  ASSERT_EQ(RunIn(dir_,
                  "--frames 300 --frame-ms 16 --input played.txt --record demo.txt "
                  "--trace played.tsv"),
            0);
  // Killed while it wrote "150 clock 2416": the reading is cut to "24".
  const std::string demo = ReadFile(dir_ + "/demo.txt");
  const size_t cut_at = demo.find("\n150 clock 2416\n");
  ASSERT_NE(cut_at, std::string::npos);
  std::ofstream(dir_ + "/cut.txt") << demo.substr(0, cut_at + sizeof "\n150 clock 24" - 1);
  const size_t line = std::count(demo.begin(), demo.begin() + cut_at, '\n') + 2;
  std::string err;
  ASSERT_EQ(RunIn(dir_, "--input cut.txt --trace cut.tsv", &err), 0);
  EXPECT_NE(err.find("cut.txt:" + std::to_string(line) +
                     ": the demo's last line has no line end (the run was cut short while "
                     "writing it): the line is left out"),
            std::string::npos)
      << err;
  std::vector<std::string> played = SplitLines(ReadFile(dir_ + "/played.tsv"));
  std::vector<std::string> replayed = SplitLines(ReadFile(dir_ + "/cut.tsv"));
  ASSERT_GE(replayed.size(), 151u);
  EXPECT_LE(replayed.size(), 154u) << "the window is closed soon after the demo's end";
  for (size_t i = 0; i < 151; i++) EXPECT_EQ(replayed[i], played[i]) << "trace line " << i;
}

TEST_F(ReplayHeadless, ADemoWithCrLfOrCrLineEndsReplaysTheSame) {
  ASSERT_EQ(RunIn(dir_,
                  "--frames 300 --frame-ms 16 --input played.txt --record demo.txt "
                  "--trace played.tsv"),
            0);
  const std::string demo = ReadFile(dir_ + "/demo.txt");
  for (const std::string end : {"\r\n", "\r"}) {
    std::string other;
    for (char c : demo) other += c == '\n' ? end : std::string(1, c);
    std::ofstream(dir_ + "/other.txt") << other;
    std::string err;
    ASSERT_EQ(RunIn(dir_, "--input other.txt --trace other.tsv", &err), 0) << err;
    EXPECT_EQ(err, "");
    EXPECT_TRUE(ReadFile(dir_ + "/other.tsv") == ReadFile(dir_ + "/played.tsv"))
        << "line end " << (end.size() == 2 ? "CR LF" : "CR") << ": the traces differ";
  }
}

// What the writer writes, the reader reads: the numbers of every line at
// their extremes, and motion summed in a frame to three times the most a
// line holds. (A window of no width but some height, and a line printed on
// its console, were found by the demo fuzz target: the console read from
// and wrote to its empty buffer.)
TEST_F(ReplayHeadless, ADemoOfInputAtItsBoundsReadsBackAndReplays) {
  std::ofstream(dir_ + "/extremes.txt")
      << "1 key down P\n2 key up P\n"
         "5 motion 900000 -900000\n5 motion 900000 -900000\n5 motion 900000 -900000\n"
         "6 motion -1000000 1000000\n6 mouse 1000000 -1000000\n7 mouse -1000000 1000000\n"
         "8 wheel -1000000\n8 wheel 1000000\n9 size 8192 16\n10 size 16 8192\n11 size 0 1931\n"
         "12 key down I\n13 key up I\n14 size 0 0\n"
         "15 size 640 480\n16 move -32768 32767\n17 move 32767 -32768\n"
         "20 key down vk255\n21 key up vk255\n40 close\n";
  ASSERT_EQ(RunIn(dir_,
                  "--seed 4294967295 --frame-ms 60000 --input extremes.txt --record demo.txt "
                  "--trace played.tsv"),
            0);
  int motion_lines = 0;
  for (const std::string& line : DemoLines(dir_ + "/demo.txt"))
    motion_lines += line.rfind("5 motion ", 0) == 0;
  EXPECT_EQ(motion_lines, 3) << "the frame's sum is split in lines the reader takes";
  std::string err;
  ASSERT_EQ(RunIn(dir_, "--input demo.txt --trace replay.tsv", &err), 0) << err;
  EXPECT_EQ(err, "");
  EXPECT_TRUE(ReadFile(dir_ + "/played.tsv") == ReadFile(dir_ + "/replay.tsv"))
      << "the traces differ";
}

TEST_F(ReplayHeadless, TheSeedOfADemoMayOnlyBeRepeated) {
  std::ofstream(dir_ + "/demo.txt") << "0 seed 5\n0 clock 0\n0 clock 20\n";
  std::string err;
  EXPECT_EQ(RunIn(dir_, "--input demo.txt --seed 6 --frames 3", &err), 2);
  EXPECT_NE(err.find("--seed 6 differs from the seed 5 of the demo"), std::string::npos) << err;
  EXPECT_EQ(RunIn(dir_, "--input demo.txt --seed 5", &err), 0) << err;
  EXPECT_EQ(RunIn(dir_, "--record no/such/folder/demo.txt --frames 2", &err), 2);
  EXPECT_NE(err.find("cannot write the demo file \"no/such/folder/demo.txt\""), std::string::npos)
      << err;
  EXPECT_EQ(RunIn(dir_, "--record /dev/full --frames 2", &err), 2);
  EXPECT_NE(err.find("cannot write the demo file \"/dev/full\""), std::string::npos) << err;
}

TEST_F(ReplayHeadless, AReplayThatReadsTheClockInOtherFramesSaysItIsOutOfStep) {
  std::ofstream(dir_ + "/demo.txt") << "0 seed 5\n0 clock 0\n5 clock 20\n6 clock 40\n";
  std::string err;
  EXPECT_EQ(RunIn(dir_, "--input demo.txt", &err), 0);
  EXPECT_NE(err.find("the demo's clock reading of frame 5 is taken at frame 0; this replay is out "
                     "of step with the recorded run"),
            std::string::npos)
      << err;

  // Recorded and replayed with other boards: fewer readings than the replay
  // takes, or more; either way the replay says so once and ends.
  const struct {
    const char* record;  // options of the recorded run
    const char* replay;  // options of its replay
    const char* says;
  } kSetUps[] = {
      {"--boards 0", "", "the demo has no clock reading left for frame 0, though its input goes on"},
      {"", "--boards 0", "the demo's clock reading of frame 0 is not taken by frame 1"},
      {"", "--board-busy", "the demo's clock reading of frame 0 is not taken by frame 1"},
  };
  for (const auto& s : kSetUps) {
    ASSERT_EQ(RunIn(dir_, std::string("--frames 60 --frame-ms 16 --input played.txt --record "
                                      "set-up.txt ") + s.record),
              0)
        << s.record;
    EXPECT_EQ(RunIn(dir_, std::string("--input set-up.txt ") + s.replay, &err), 0) << s.replay;
    EXPECT_NE(err.find(std::string(s.says) +
                       "; this replay is out of step with the recorded run\n"),
              std::string::npos)
        << s.record << " / " << s.replay << ": " << err;
    EXPECT_EQ(err.find("out of step"), err.rfind("out of step")) << "said once: " << err;
  }
}

// Numbers past what the game can take are refused with their line before
// the game starts: a clock reading of centuries (the collision step's
// arithmetic overflows on it), a console surface of gigabytes.
TEST_F(ReplayHeadless, NumbersPastTheirBoundsAreRefusedWithTheirLine) {
  const std::string clock =
      "expected \"clock MS\" with a whole number of milliseconds from 0 to 2147483647";
  const std::string size = "expected \"size W H\" with two whole numbers from 0 to 8192";
  const struct {
    const char* text;
    std::string error;
  } kBad[] = {
      {"0 seed 1\n0 clock 0\n3 clock 9223372036854775807\n", "demo.txt:3: " + clock},
      {"0 seed 1\n0 clock 0\n0 clock 2147483648\n", "demo.txt:3: " + clock},
      {"1 size 65535 65535\n", "demo.txt:1: " + size},
      {"0 key down P\n1 size 640 8193\n", "demo.txt:2: " + size},
  };
  for (const auto& c : kBad) {
    std::ofstream(dir_ + "/demo.txt") << c.text;
    std::string err;
    EXPECT_EQ(RunIn(dir_, "--input demo.txt --frames 5", &err), 2) << c.text;
    EXPECT_NE(err.find(c.error), std::string::npos) << c.text << " gave: " << err;
  }
}

// The buttons held as the window comes back: given by the line, the device
// brings the right button down, and the mouse then turns the camera
// instead of moving the paddle.
TEST(ReplayFocus, ButtonsHeldAtAFocusChangeComeFromTheLine) {
  const std::string start = "1 key down P\n2 key up P\n10 focus out\n";
  const std::string moved = "20 mouse 40 0\n";
  shell_test::GameRun plain = shell_test::RunGame(start + "12 focus in\n" + moved, "--frames 30");
  shell_test::GameRun held =
      shell_test::RunGame(start + "12 focus in held right\n" + moved, "--frames 30");
  ASSERT_EQ(plain.frames.size(), 31u);
  ASSERT_EQ(held.frames.size(), 31u);
  EXPECT_NE(plain.frames[25]["paddle_x"], plain.frames[5]["paddle_x"]);
  EXPECT_EQ(plain.frames[25]["cam_yaw"], plain.frames[5]["cam_yaw"]);
  EXPECT_EQ(held.frames[25]["paddle_x"], held.frames[5]["paddle_x"]);
  EXPECT_NE(held.frames[25]["cam_yaw"], held.frames[5]["cam_yaw"]);
}

TEST(ReplayLines, TheDemoLinesAreReadAndBadOnesRefusedWithTheirLine) {
  std::string error;
  ASSERT_TRUE(
      InputTape().Load("0 seed 4294967295\n0 clock 0\n0 clock 0\n5 focus in held left x1\n"
                  "5 focus in held none\n5 size 640 480\n5 move -10 -20\n5 wheel -120\n"
                  "5 motion 3 -4\n5 button down x1\n5 key down Num7\n5 key down vk200\n"
                  "7 clock 31\n",
                  "demo.txt", error))
      << error;
  unsigned seed = 0;
  EXPECT_TRUE(InputTape().Seed(seed));
  EXPECT_EQ(seed, 4294967295u);
  EXPECT_TRUE(InputTape().Replaying());
  InputTape().Clear();
  EXPECT_FALSE(InputTape().Replaying());
  EXPECT_FALSE(InputTape().Seed(seed));
  ASSERT_TRUE(InputTape().Load("0 seed 3\n4 key down P\n", "seeded.txt", error));
  EXPECT_FALSE(InputTape().Replaying()) << "a seed alone is no demo: the clock stays the run's own";

  const struct {
    const char* text;
    const char* error;
  } kBad[] = {
      {"1 seed 5", "demo.txt:1: expected \"0 seed N\""},
      {"0 seed 5\n0 seed 5", "demo.txt:2: a second seed line"},
      {"0 seed 4294967296", "demo.txt:1: expected \"0 seed N\""},
      {"0 seed -1", "demo.txt:1: expected \"0 seed N\""},
      {"3 clock 10\n2 clock 20", "demo.txt:2: a clock reading before the one above it"},
      {"2 clock 20\n3 clock 10", "demo.txt:2: a clock reading before the one above it"},
      {"0 clock x", "demo.txt:1: expected \"clock MS\""},
      {"0 clock -4", "demo.txt:1: expected \"clock MS\""},
      {"5 size 10", "demo.txt:1: expected \"size W H\""},
      {"5 size -1 10", "demo.txt:1: expected \"size W H\""},
      {"5 move 40000 0", "demo.txt:1: expected \"move X Y\""},
      {"5 wheel", "demo.txt:1: expected \"wheel N\""},
      {"5 motion 1", "demo.txt:1: expected \"motion DX DY\""},
      {"5 focus in held thumb", "demo.txt:1: expected \"close\", \"focus in\""},
      {"5 focus in held", "demo.txt:1: expected \"close\", \"focus in\""},
      {"5 focus in held none left", "demo.txt:1: expected \"close\", \"focus in\""},
      {"5 focus out held left", "demo.txt:1: expected \"close\", \"focus in\""},
      {"5 button down x2", "demo.txt:1: expected \"button down|up left|right|middle|x1\""},
      {"5 key down vk256", "demo.txt:1: unknown key \"vk256\""},
  };
  for (const auto& c : kBad) {
    error.clear();
    EXPECT_FALSE(InputTape().Load(std::string(c.text) + "\n", "demo.txt", error)) << c.text;
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " gave: " << error;
  }
  InputTape().Clear();
}

// Every key code the window can send is written under a name that reads
// back as the same code.
TEST(ReplayLines, EveryKeyIsWrittenUnderANameThatReadsBack) {
  for (int vk = 1; vk <= 255; vk++) {
    const std::string name = KeyNameFromVk(vk);
    EXPECT_EQ(VkFromKeyName(name), vk) << name;
    EXPECT_EQ(name.find_first_of(" \t#"), std::string::npos) << name;
  }
  EXPECT_EQ(KeyNameFromVk(VK_PRIOR), "PageUp");
  EXPECT_EQ(KeyNameFromVk(VK_NUMPAD0 + 4), "Num4");
  EXPECT_EQ(KeyNameFromVk(VK_F2), "F2");
}

}  // namespace
