// The Windows program's sound under Wine: the same sound file as the Linux
// program's for the same run, and in a window the game plays whether or not
// Wine gives it a sound device, saying so in one console line when not.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/shell_run.h"
#include "tests/wine/wine_fixture.h"
#include "tests/xvfb_fixture.h"

namespace {
using shell_test::ReadFile;

const char kScript[] = "0 key down P\n1 key up P\n";

class WineSound : public wine_test::WineTest {};

TEST_F(WineSound, TheSameRunGivesTheSameSoundFileAsOnLinux) {
  std::ofstream(dir_ + "/in.txt") << kScript;
  const std::string run =
      "--headless --no-config --frames 1500 --frame-ms 16 --seed 7 --input in.txt --audio-out ";
  ASSERT_EQ(RunLinux(run + "linux.wav --trace linux.tsv").code, 0);
  const shell_test::Outcome windows = RunWindows(run + "windows.wav --trace windows.tsv");
  ASSERT_EQ(windows.code, 0) << windows.err;
  const std::string wav = ReadFile(dir_ + "/linux.wav");
  ASSERT_GT(wav.size(), 44u + 4u * 48 * 16 * 1000);
  EXPECT_EQ(ReadFile(dir_ + "/windows.tsv"), ReadFile(dir_ + "/linux.tsv"));
  EXPECT_TRUE(ReadFile(dir_ + "/windows.wav") == wav) << "the same sound, byte for byte";
}

TEST_F(WineSound, AWindowRunPlaysWithOrWithoutADeviceAndWritesTheSameFile) {
  SKIP_WITHOUT_TOOLS();
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  xvfb_test::Game game(x, {"--frames", "300", "--frame-ms", "16", "--no-config", "--audio-out", "w.wav"},
                       kScript, {wine_test::kWine, wine_test::kProgram});
  ASSERT_TRUE(game.started());
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  // waveOut opened, or one line tells why not.
  const int lines = shell_test::CountLines(shell_test::SplitLines(game.Output()), "No sound");
  EXPECT_LE(lines, 1) << game.Output();
  std::printf("Wine's waveOut: %s\n", lines ? "no device, played silent" : "opened");
  std::ofstream(dir_ + "/input.txt") << kScript;
  ASSERT_EQ(RunLinux("--headless --seed 1 --input input.txt --frames 300 --frame-ms 16 --no-config "
                     "--audio-out l.wav")
                .code,
            0);
  EXPECT_TRUE(ReadFile(game.dir() + "/w.wav") == ReadFile(dir_ + "/l.wav"));
}

}  // namespace
