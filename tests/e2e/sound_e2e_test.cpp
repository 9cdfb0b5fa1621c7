// The run's sound as a player's file holds it (--audio-out): a sound at
// each hit and lost ball of the trace and none elsewhere, the same bytes for
// the same run and for its replay, nothing of the game changed by it.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/shell_run.h"
#include "tests/sound_check.h"

namespace {

using shell_test::ReadFile;

// Unpaused at once; with this seed the ball clears bricks and is lost
// within the run.
const char kScript[] = "0 key down P\n1 key up P\n";
// The fixed seed and frame time make runs comparable byte for byte. The trailing space matters,
// because the tests append further options straight to this string.
const char kRun[] = "--headless --no-config --frames 1500 --frame-ms 16 --seed 7 --input in.txt ";

// Gives each test a folder of its own, holding the input script. Options name files relative to
// that folder, and File() reads them back from it.
class SoundRun : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = shell_test::MakeFolder();
    // A fatal failure here keeps the test body from running, so no run starts without its folder.
    ASSERT_FALSE(dir_.empty());
    std::ofstream(dir_ + "/in.txt") << kScript;
  }
  void TearDown() override { shell_test::RemoveFolder(dir_); }
  shell_test::Outcome Run(const std::string& options) {
    return shell_test::RunProgram(dir_, options);
  }
  std::string File(const std::string& name) { return ReadFile(dir_ + "/" + name); }
  // The header flag is dropped, so a caller has to check the rows themselves, as the first test
  // does with their number.
  std::vector<shell_test::TraceRow> Trace(const std::string& name) {
    bool header = false;
    return shell_test::ParseTrace(File(name), header);
  }
  std::string dir_;
};

TEST_F(SoundRun, TheWavHasASoundAtEachHitAndLostBallAndNoneWhereNothingHappened) {
  ASSERT_EQ(Run(std::string(kRun) + "--trace t.tsv --audio-out s.wav").code, 0);
  const auto rows = Trace("t.tsv");
  ASSERT_GE(rows.size(), 1500u);
  const sound_test::TraceEvents events = sound_test::EventsOf(rows);
  // Without these minimums a run in which little happened would pass the sound check while proving
  // almost nothing.
  ASSERT_GE(events.hits, 3);
  ASSERT_GE(events.lost, 1);
  // Past the first 44 bytes, the WAV header, each frame takes 4 * 48 * 16 = 3072 bytes. 1500
  // frames thus make 4,608,000 bytes, and the tolerance of 2 frames is 6144 bytes either way.
  const std::string wav = File("s.wav");
  // As long as the run, on the game's clock: 16 ms a frame.
  EXPECT_NEAR(static_cast<double>(wav.size() - 44) / (4 * 48 * 16), 1500, 2);
  // The last argument must stay equal to --frame-ms in kRun.
  sound_test::ExpectSoundsOnTheTrace(wav, rows, 16);
}

TEST_F(SoundRun, TheTraceTheDemoAndTheLastFrameAreThoseOfTheRunWithoutSound) {
  ASSERT_EQ(Run(std::string(kRun) + "--trace a.tsv --record a.txt --screenshot a.png").code, 0);
  ASSERT_EQ(Run(std::string(kRun) +
                "--trace b.tsv --record b.txt --screenshot b.png --audio-out b.wav --volume 100")
                .code,
            0);
  EXPECT_EQ(File("a.tsv"), File("b.tsv"));
  EXPECT_EQ(shell_test::DemoLines(dir_ + "/a.txt"), shell_test::DemoLines(dir_ + "/b.txt"));
  // Two empty pictures would also compare equal, so the next check needs this one.
  EXPECT_FALSE(File("a.png").empty());
  EXPECT_EQ(File("a.png"), File("b.png"));
}

TEST_F(SoundRun, TheSameRunAndItsReplayGiveTheSameWavAndAReplayAtVolumeZeroIsSilent) {
  ASSERT_EQ(Run(std::string(kRun) + "--trace a.tsv --record demo.txt --audio-out a.wav").code, 0);
  // This run leaves out --trace and --record, so equal sound also shows that neither option
  // affects it.
  ASSERT_EQ(Run(std::string(kRun) + "--audio-out b.wav").code, 0);
  const std::string wav = File("a.wav");
  ASSERT_GT(wav.size(), 44u);
  EXPECT_EQ(wav, File("b.wav"));
  // The replay is given no seed, frame time or frame count; its sound and trace can match only if
  // the demo supplies them.
  ASSERT_EQ(Run("--headless --no-config --input demo.txt --trace r.tsv --audio-out r.wav").code, 0);
  EXPECT_EQ(File("r.wav"), wav);
  ASSERT_EQ(Run("--headless --no-config --input demo.txt --trace q.tsv --audio-out q.wav --volume 0")
                .code,
            0);
  EXPECT_EQ(File("q.tsv"), File("a.tsv"));
  const std::string silent = File("q.wav");
  // Silence must still last the whole run. The size also backs the search below, which finds
  // nothing in a file that ends at byte 44 too.
  EXPECT_EQ(silent.size(), wav.size());
  EXPECT_EQ(silent.find_first_not_of('\0', 44), std::string::npos) << "--volume 0 is heard";
  EXPECT_EQ(File("r.tsv"), File("a.tsv"));
}

TEST_F(SoundRun, TheVolumeSettingIsReadAndTheOptionWinsOverIt) {
  std::ofstream(dir_ + "/quiet.ini") << "volume = 0\n";
  // Same options as kRun except that --config replaces --no-config, so the files can be compared
  // with those of a kRun run.
  const std::string run = "--headless --config quiet.ini --frames 1500 --frame-ms 16 --seed 7 --input in.txt ";
  ASSERT_EQ(Run(run + "--audio-out quiet.wav").code, 0);
  EXPECT_EQ(File("quiet.wav").find_first_not_of('\0', 44), std::string::npos);
  ASSERT_EQ(Run(run + "--audio-out loud.wav --volume 70").code, 0);
  ASSERT_EQ(Run(std::string(kRun) + "--audio-out default.wav").code, 0);
  EXPECT_EQ(File("loud.wav"), File("default.wav")) << "the default volume is 70";
}

TEST_F(SoundRun, BadSoundOptionsAndSettingsAreRefusedWithAClearMessage) {
  // Each case is appended to kRun, and message need only occur somewhere in the error output. Code
  // 2 goes with options refused up front; /dev/full can be opened but fails on writing, which ends
  // in code 1.
  struct Case {
    std::string options;
    int code;
    std::string message;
  } cases[] = {
      {"--volume 101", 2, "bad value for --volume: \"101\""},
      {"--volume -1", 2, "bad value for --volume: \"-1\""},
      {"--volume loud", 2, "bad value for --volume: \"loud\""},
      {"--audio-out .", 2, "cannot write the sound file \".\""},
      {"--audio-out in.txt", 2, "--audio-out \"in.txt\" names the same file as --input \"in.txt\""},
      {"--trace t.tsv --audio-out t.tsv", 2, "names the same file as --trace"},
      {"--audio-out /dev/full", 1, "cannot write the sound file \"/dev/full\""},
  };
  for (const Case& c : cases) {
    const shell_test::Outcome o = Run(std::string(kRun) + c.options);
    EXPECT_EQ(o.code, c.code) << c.options << "\n" << o.err;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << c.options << "\n" << o.err;
  }
  // One case named the input script as the sound file, so this proves the refusal came before
  // anything was written to it.
  EXPECT_EQ(File("in.txt"), kScript);
  std::ofstream(dir_ + "/bad.ini") << "volume = 150\n";
  const shell_test::Outcome o =
      Run("--headless --config bad.ini --frames 5 --frame-ms 16 --seed 7 --input in.txt --audio-out s.wav");
  // Unlike a bad option, a bad setting does not stop the run: it is reported with its file and
  // line, and the game goes on.
  EXPECT_EQ(o.code, 0);
  EXPECT_NE(o.err.find("bad.ini:1:"), std::string::npos) << o.err;
  EXPECT_NE(o.err.find("volume"), std::string::npos) << o.err;
}

TEST_F(SoundRun, AStartThatFailsLeavesTheSoundFileAsItWas) {
  // A folder without the pictures: the start fails once the options were taken.
  ASSERT_EQ(std::system(("mkdir '" + dir_ + "/empty'").c_str()), 0);
  // Known contents show whether the failed start truncated or replaced an existing file.
  std::ofstream(dir_ + "/s.wav") << "kept";
  const shell_test::Outcome o = Run(std::string(kRun) + "--data empty --audio-out s.wav");
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("cannot load the picture"), std::string::npos) << o.err;
  EXPECT_EQ(File("s.wav"), "kept");
}

}  // namespace
