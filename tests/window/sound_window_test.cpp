// The sound of a game in a real window: through SDL's audio device (its
// disk driver writes what the device got), the same sound file as headless,
// and without a device one console line and the game plays on.
#include <cstdlib>
#include <fstream>
#include <string>

#include "tests/sound_check.h"
#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;
using shell_test::CountLines;
using shell_test::ReadFile;
using shell_test::SplitLines;

const char kScript[] = "0 key down P\n1 key up P\n";
const std::vector<std::string> kOptions = {"--frames", "400", "--frame-ms", "16", "--no-config",
                                           "--audio-out", "sound.wav"};

// Sets SDL's audio driver for the game started next (the fork takes the
// environment as it is then), and takes it away again.
void ChooseAudioDriver(const std::string& driver, const std::string& disk_file = "") {
  setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
  if (!disk_file.empty()) setenv("SDL_DISKAUDIOFILE", disk_file.c_str(), 1);
}
void ForgetAudioDriver(void) {
  unsetenv("SDL_AUDIODRIVER");
  unsetenv("SDL_DISKAUDIOFILE");
}

TEST(SoundWindow, TheDeviceGetsTheSoundsAndTheFileIsTheHeadlessRunsOwn) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  const std::string device_file = shell_test::MakeFolder() + "/device.raw";
  ChooseAudioDriver("disk", device_file);
  Game game(display, kOptions, kScript);
  ForgetAudioDriver();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  EXPECT_EQ(CountLines(SplitLines(game.Output()), "No sound"), 0) << game.Output();

  // What the device got: 16-bit stereo at 48 kHz, with the hits in it.
  const std::string raw = ReadFile(device_file);
  shell_test::RemoveFolder(device_file.substr(0, device_file.rfind('/')));
  ASSERT_GT(raw.size(), 4u * 48000 / 2) << "the device got less than half a second";
  const std::string wav = ReadFile(game.dir() + "/sound.wav");
  const std::vector<int16_t> played = sound_test::PcmSamples(raw);
  int loudest = 0;
  for (int16_t s : played) loudest = std::max(loudest, std::abs(static_cast<int>(s)));
  EXPECT_GT(loudest, 1000) << "the device played only silence";

  // The window's sound file is that of the same run headless.
  const std::string dir = shell_test::MakeFolder();
  std::ofstream(dir + "/input.txt") << kScript;
  ASSERT_EQ(shell_test::RunProgram(dir, "--headless --seed 1 --trace trace.tsv --input input.txt "
                                        "--frames 400 --frame-ms 16 --no-config --audio-out sound.wav")
                .code,
            0);
  EXPECT_EQ(ReadFile(dir + "/sound.wav"), wav);
  EXPECT_EQ(ReadFile(dir + "/trace.tsv"), ReadFile(game.dir() + "/trace.tsv"));
  sound_test::ExpectSoundsOnTheTrace(wav, game.Trace(), 16);
  shell_test::RemoveFolder(dir);
}

TEST(SoundWindow, WithoutADeviceOneConsoleLineSaysSoAndTheGamePlays) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  ChooseAudioDriver("no-such-driver");
  Game game(display, kOptions, kScript);
  ForgetAudioDriver();
  ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  EXPECT_EQ(CountLines(SplitLines(game.Output()), "No sound: "), 1) << game.Output();
  EXPECT_GE(game.Trace().size(), 400u);
  EXPECT_GT(ReadFile(game.dir() + "/sound.wav").size(), 44u);
}

}  // namespace
