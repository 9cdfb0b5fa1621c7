// Bad input to the real program, the rows of the "Bad input" table (docs/bad-input.md)
// that the shell's and the text's own tests do not already show: pictures
// that cannot be read, a folder given as the input file, a working folder
// that cannot be written, echoed text with controls or bytes that are not
// UTF-8, and an X server that is not there.
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/game/pcx_fixture.h"
#include "tests/shell_run.h"

namespace {

using shell_test::Outcome;
using shell_test::RunProgram;

class BadInput : public ScratchDirTest {
 protected:
  // A picture folder with the game's own pictures.
  std::string CopyPictures() {
    CopyCharPictures("data");
    return (dir_ / "data").string();
  }
};

TEST_F(BadInput, APictureThatCannotBeReadEndsTheStartUpWithItsName) {
  Bytes cut = SolidPcx({.xmax = 127, .ymax = 127, .planes = 3}, {0, 0, 255});
  cut.resize(cut.size() / 2);
  Bytes huge = PcxHeader({.xmax = 60000, .ymax = 60000, .planes = 3});
  const struct {
    const char* what;
    Bytes bytes;
    const char* because;  // the reader's console line, when it has one
    bool folder;          // a folder stands in the picture's place
  } cases[] = {
      {"a folder", {}, "", true},
      {"empty", {}, "The file is empty", false},
      {"not a picture", {'h', 'e', 'l', 'l', 'o', '\n'}, "", false},
      {"cut short", cut, "The file ends early", false},
      {"four planes", PcxHeader({.xmax = 127, .ymax = 127, .planes = 4}),
       "How many planes are there?!?", false},
      {"an absurd size", huge, "A picture of 60001 by 60001 pixels is out of range (1 to 4096)",
       false},
  };
  const std::string data = CopyPictures();
  for (const auto& c : cases) {
    std::filesystem::remove_all("data/5.pcx");
    if (c.folder)
      std::filesystem::create_directory("data/5.pcx");
    else if (c.bytes.empty())
      std::ofstream("data/5.pcx");  // no bytes to hand fwrite, whose buffer may not be null
    else
      WriteBytes("data/5.pcx", c.bytes);
    Outcome o = RunProgram(dir_.string(), "--headless --frames 3 --data '" + data + "'");
    EXPECT_EQ(o.code, 1) << c.what;
    EXPECT_NE(o.err.find("cannot load the picture " + data + "/5.pcx"), std::string::npos)
        << c.what << ": " << o.err;
    EXPECT_NE(o.out.find(data + "/5.pcx\n"), std::string::npos) << c.what << ": the name line";
    if (*c.because) {
      EXPECT_NE(o.out.find(std::string(c.because) + "\n"), std::string::npos) << c.what;
    }
  }
}

TEST_F(BadInput, AFolderGivenAsTheInputFileIsRefused) {
  std::filesystem::create_directory("script");
  Outcome o = RunProgram(dir_.string(), "--headless --frames 3 --input script");
  EXPECT_EQ(o.code, 2);
  EXPECT_NE(o.err.find("cannot read the input file \"script\""), std::string::npos) << o.err;
  EXPECT_EQ(o.out, "") << "the game did not start";
}

// The working folder takes only the empty "egad.txt"; the game plays on
// without it. /proc cannot be written even by the superuser.
TEST_F(BadInput, AWorkingFolderThatCannotBeWrittenDoesNotStopTheGame) {
  const std::string data = CopyPictures();
  ASSERT_FALSE(std::filesystem::exists("/proc/egad.txt"));
  // Its output is kept in the scratch folder.
  Outcome o = RunProgram("/proc",
                         "--headless --frames 30 --data '" + data + "' --trace '" +
                             (dir_ / "trace.tsv").string() + "'",
                         "", false, dir_.string());
  EXPECT_EQ(o.code, 0) << o.err;
  EXPECT_EQ(o.err, "");
  EXPECT_FALSE(std::filesystem::exists("/proc/egad.txt"));
  bool header = false;
  auto frames = shell_test::ParseTrace(shell_test::ReadFile("trace.tsv"), header);
  ASSERT_EQ(frames.size(), 31u);
  EXPECT_EQ(frames.back()["in_play"], 144);
}

// Echoed text reaches standard error with the C1 controls (which a
// terminal acts on as it does on ESC) and the bytes that are not UTF-8
// escaped, from the settings file, an option's value and a file's name.
TEST_F(BadInput, EchoedTextShowsC1ControlsAndBytesThatAreNotUtf8Escaped) {
  std::ofstream("c1.ini") << "scale = \xc2\x9b" "31mRED\n";
  const struct {
    const char* options;
    int code;
    const char* shown;  // part of the one line on standard error
  } cases[] = {
      {"--headless --frames 1 --config c1.ini", 0,
       "c1.ini:1: bad value \"\\xC2\\x9B31mRED\" for scale"},
      {"--frames \"$(printf '\\302\\2332J')\"", 2, "bad value for --frames: \"\\xC2\\x9B2J\""},
      {"--input \"$(printf 'no\\377such\\302')\"", 2,
       "cannot read the input file \"no\\xFFsuch\\xC2\": No such file or directory"},
  };
  for (const auto& c : cases) {
    Outcome o = RunProgram(dir_.string(), c.options);
    EXPECT_EQ(o.code, c.code) << c.options;
    EXPECT_NE(o.err.find(c.shown), std::string::npos) << c.options << ": " << o.err;
    ASSERT_FALSE(o.err.empty());
    EXPECT_EQ(o.err.find('\n'), o.err.size() - 1) << c.options << ": one line";
    for (unsigned char byte : o.err) {
      EXPECT_TRUE(byte == '\n' || (byte >= 0x20 && byte < 0x7F)) << c.options << ": byte " << +byte;
    }
  }
}

// A display number that no server answers to: none listens on its socket.
std::string DeadDisplay() {
  for (int n = 4242;; n++) {
    if (!std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(n)))
      return ":" + std::to_string(n);
  }
}

TEST_F(BadInput, AnXServerThatIsNotThereGivesAMessageAndHeadlessStillRuns) {
  // Only the one line is printed: without XDG_RUNTIME_DIR, trying Wayland
  // would print its library's own warning before it.
  const std::string dead = DeadDisplay();
  const std::string env = "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR ";
  // The system's display libraries (D-Bus among them) keep what they
  // allocate until the process ends: not the game's leaks.
  const std::string keep = " LSAN_OPTIONS=detect_leaks=0";
  const struct {
    const char* what;
    std::string env, why;
  } cases[] = {
      {"DISPLAY unset", env + "-u DISPLAY" + keep,
       "DISPLAY is not set, so there is no display to open it on"},
      {"no server at DISPLAY", env + "DISPLAY=" + dead + keep,
       "no X server answers at DISPLAY \"" + dead + "\""},
  };
  for (const auto& c : cases) {
    Outcome o = RunProgram(dir_.string(), "--frames 3", c.env);
    EXPECT_EQ(o.code, 1) << c.what;
    EXPECT_EQ(o.err, "quibbletronix: cannot open a window: " + c.why +
                         "; run with --headless where there is no display\n")
        << c.what;
    EXPECT_EQ(o.out, "") << c.what;
  }

  Outcome headless = RunProgram(dir_.string(), "--headless --frames 3",
                                "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(headless.code, 0) << headless.err;
  EXPECT_NE(headless.out.find("ugh: 1\n"), std::string::npos);
}

}  // namespace
