// The Windows program headless under Wine against the Linux one: a demo
// recorded on either replays on the other to the same trace, byte for
// byte, and the same last frame, pixel for pixel; bad input ends the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/png_read.h"
#include "tests/shell_run.h"
#include "tests/wine/wine_fixture.h"

namespace {
using shell_test::Outcome;
using shell_test::ReadFile;

// Keys, pointer motion, buttons, the wheel, a focus change with a button
// released while away, the camera and the gamepad, on the real clock: only
// the demo can tell the replay what the clock said.
const char kPlayed[] =
    "1 key down P\n2 key up P\n10 mouse 30 -12\n12 mouse -7 4\n"
    "20 button down right\n21 mouse 25 10\n22 button up right\n"
    "30 key down Shift\n31 key down Up\n40 key up Up\n41 key up Shift\n"
    "60 wheel 120\n61 motion 9 -3\n70 button down left\n75 focus out\n78 button up left\n"
    "80 focus in\n90 key down C\n91 key up C\n150 key down E\n151 key up E\n"
    "160 pad axis LeftX 20000\n170 pad axis LeftX 0\n175 pad button down A\n"
    "176 pad button up A\n";

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};
Picture ReadPicture(const std::string& path) {
  Picture p;
  if (!ReadPngRgb(path, p.width, p.height, p.rgb)) return Picture();
  return p;
}

class WineHeadless : public wine_test::WineTest {
 protected:
  Outcome Run(bool windows, const std::string& options) {
    return windows ? RunWindows(options) : RunLinux(options);
  }
};

TEST_F(WineHeadless, ADemoRecordedOnOneSystemReplaysOnTheOtherToTheSameTraceAndLastFrame) {
  std::ofstream(dir_ + "/played.txt") << kPlayed;
  for (bool recorded_on_windows : {false, true}) {
    SCOPED_TRACE(recorded_on_windows ? "recorded on Windows" : "recorded on Linux");
    Outcome played = Run(recorded_on_windows,
                         "--headless --frames 200 --input played.txt --record demo.txt "
                         "--trace played.tsv --screenshot played.png");
    ASSERT_EQ(played.code, 0) << played.err;
    Outcome replayed = Run(!recorded_on_windows,
                           "--headless --input demo.txt --trace replayed.tsv "
                           "--screenshot replayed.png");
    ASSERT_EQ(replayed.code, 0) << replayed.err;

    std::string trace = ReadFile(dir_ + "/played.tsv");
    EXPECT_GT(std::count(trace.begin(), trace.end(), '\n'), 200);
    EXPECT_EQ(trace.find('\r'), std::string::npos) << "lines end in \\n on both systems";
    EXPECT_TRUE(ReadFile(dir_ + "/replayed.tsv") == trace) << "the same trace, byte for byte";
    Picture last = ReadPicture(dir_ + "/played.png"), again = ReadPicture(dir_ + "/replayed.png");
    ASSERT_EQ(last.width, 640);
    EXPECT_EQ(again.width, last.width);
    EXPECT_EQ(again.height, last.height);
    EXPECT_TRUE(again.rgb == last.rgb) << "the same last frame, pixel for pixel";
  }
}

// The demos that earlier versions recorded on Linux (tests/demos/) replay
// on Windows to the trace and the last frame they wrote.
TEST_F(WineHeadless, AStoredLinuxDemoReplaysToItsTraceAndLastFrame) {
  const std::string demo = QTX_SOURCE_DIR "/tests/demos/headless";
  Outcome o = RunWindows("--headless --input '" + demo + ".txt' --trace trace.tsv --screenshot last.png");
  ASSERT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_TRUE(ReadFile(dir_ + "/trace.tsv") == ReadFile(demo + ".tsv")) << "the trace differs";
  Picture last = ReadPicture(dir_ + "/last.png"), recorded = ReadPicture(demo + ".png");
  ASSERT_GT(recorded.width, 0);
  EXPECT_TRUE(last.width == recorded.width && last.rgb == recorded.rgb) << "the last frame differs";
}

// Bad input ends the Windows program with the Linux program's code and
// message.
TEST_F(WineHeadless, BadInputEndsWithTheSameCodeAndMessageAsOnLinux) {
  ASSERT_EQ(std::system(("mkdir '" + dir_ + "/pictures' && cp '" QTX_WINE_DIR
                         "'/program/data/*.pcx '" + dir_ + "/pictures/' && rm '" + dir_ +
                         "/pictures/7.pcx'")
                            .c_str()),
            0);
  struct Case {
    const char* options;
    int code;
    const char* message;
  };
  const Case cases[] = {
      {"--bogus", 2, "quibbletronix: unknown option \"--bogus\" (try --help)\n"},
      {"--seed -1", 2, "quibbletronix: bad value for --seed: \"-1\" (try --help)\n"},
      {"--headless --data pictures", 1, "quibbletronix: cannot load the picture pictures/7.pcx\n"},
      {"--headless --input played.txt --trace ./played.txt", 2,
       "quibbletronix: --trace \"./played.txt\" names the same file as --input \"played.txt\" "
       "(try --help)\n"},
  };
  std::ofstream(dir_ + "/played.txt") << kPlayed;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Outcome windows = RunWindows(c.options), linux = RunLinux(c.options);
    // Text written to the standard streams ends its lines in "\r\n" on Windows.
    std::string windows_err = windows.err;
    std::erase(windows_err, '\r');
    EXPECT_EQ(windows.code, c.code);
    EXPECT_EQ(windows_err, c.message);
    EXPECT_EQ(linux.code, c.code);
    EXPECT_EQ(linux.err, c.message);
  }
}

// The names Windows keeps for its devices, in any case, with an extension
// or in a folder: the null device is written as /dev/null is on Linux,
// every other is refused at once, never waited on.
TEST_F(WineHeadless, ADevicesNameIsTheNullDeviceOrRefusedAtOnce) {
  ASSERT_TRUE(std::filesystem::create_directory(dir_ + "/out"));
  const std::string start = "quibbletronix: cannot ";
  const std::string help = " (try --help)\n";
  struct Case {
    const char* options;
    int code;
    std::string message;
  };
  const Case cases[] = {
      {"--trace NUL", 0, ""},
      {"--trace nul.tsv --record Nul --screenshot out/NUL.png", 0, ""},
      {"--trace aux.tsv", 2,
       start + "write the trace file \"aux.tsv\": it is the Windows device AUX, not a file" + help},
      {"--trace Aux", 2,
       start + "write the trace file \"Aux\": it is the Windows device AUX, not a file" + help},
      {"--trace COM1", 2,
       start + "write the trace file \"COM1\": it is the Windows device COM1, not a file" + help},
      {"--record out/lpt9.txt", 2,
       start + "write the demo file \"out/lpt9.txt\": it is the Windows device LPT9, not a file" +
           help},
      {"--input 'con .txt'", 2,
       start + "read the input file \"con .txt\": it is the Windows device CON, not a file" + help},
      {"--screenshot prn.png", 2,
       start + "write the screenshot \"prn.png\": it is the Windows device PRN, not a file" + help},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    Outcome o = RunWindows(std::string("--headless --frames 3 ") + c.options);
    std::erase(o.err, '\r');
    EXPECT_EQ(o.code, c.code);
    EXPECT_EQ(o.err, c.message);
  }
  // Nothing is made beside the game's own and the runs' outputs.
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir_))
    names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"egad.txt", "err.txt", "out", "out.txt"}));
  EXPECT_TRUE(std::filesystem::is_empty(dir_ + "/out"));
}

// A folder given as the input is named as one, as on Linux.
TEST_F(WineHeadless, AFolderGivenAsTheInputIsNamedAsOne) {
  const std::string message =
      "quibbletronix: cannot read the input file \".\": it is a folder (try --help)\n";
  const std::string run = "--headless --frames 3 --input .";
  Outcome windows = RunWindows(run), linux = RunLinux(run);
  std::erase(windows.err, '\r');
  EXPECT_EQ(windows.code, 2);
  EXPECT_EQ(windows.err, message);
  EXPECT_EQ(linux.code, 2);
  EXPECT_EQ(linux.err, message);
}

// Files are told apart on Windows too, whose stat has no inode: outputs
// that are there already are replaced, not taken for the input.
TEST_F(WineHeadless, OutputsThatAreThereAlreadyAreReplaced) {
  std::ofstream(dir_ + "/played.txt") << kPlayed;
  const std::string run =
      "--headless --frames 40 --frame-ms 20 --seed 3 --input played.txt --trace out.tsv "
      "--screenshot out.png --record out.txt";
  ASSERT_EQ(RunWindows(run).code, 0);
  const std::string trace = ReadFile(dir_ + "/out.tsv"), demo = ReadFile(dir_ + "/out.txt");
  Outcome again = RunWindows(run);
  EXPECT_EQ(again.code, 0) << again.err;
  EXPECT_TRUE(ReadFile(dir_ + "/out.tsv") == trace);
  EXPECT_TRUE(ReadFile(dir_ + "/out.txt") == demo);
  EXPECT_EQ(std::system(("ls '" + dir_ + "' | grep -q part-").c_str()) == 0, false)
      << "no temporary is left";
}

// A seed above 2^31 - 1 is a seed on Windows too, where long has 32 bits.
TEST_F(WineHeadless, TheLargestSeedIsTakenAsOnLinux) {
  const std::string run = "--headless --frames 30 --frame-ms 20 --seed 4294967295 --trace ";
  ASSERT_EQ(RunWindows(run + "windows.tsv").code, 0);
  ASSERT_EQ(RunLinux(run + "linux.tsv").code, 0);
  EXPECT_TRUE(ReadFile(dir_ + "/windows.tsv") == ReadFile(dir_ + "/linux.tsv"));
}

}  // namespace
