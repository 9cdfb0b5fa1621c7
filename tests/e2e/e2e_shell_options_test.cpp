// The options through the real program: help, version, and every kind of
// bad option or value ending with one line on standard error and code 2.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "tests/shell_run.h"

namespace {

using shell_test::Outcome;
using shell_test::RunProgram;

TEST(ShellOptions, HelpAndVersionAnswerAndExitZero) {
  std::string dir = shell_test::MakeFolder();
  Outcome help = RunProgram(dir, "--help");
  EXPECT_EQ(help.code, 0);
  EXPECT_NE(help.out.find("--headless"), std::string::npos);
  EXPECT_NE(help.out.find("--input FILE"), std::string::npos);
  Outcome version = RunProgram(dir, "--version");
  EXPECT_EQ(version.code, 0);
  // A search with rfind from position 0 can match only at the start, so the version output has to
  // begin with this text.
  EXPECT_EQ(version.out.rfind("quibbletronix ", 0), 0u);
  shell_test::RemoveFolder(dir);
}

TEST(ShellOptions, ABadOptionOrValueGivesOneLineAndCodeTwo) {
  std::string dir = shell_test::MakeFolder();
  // The first line is a valid script line and the second names an unknown key, so the bad.txt case
  // must report "bad.txt:2:", not just the file name.
  std::ofstream(dir + "/bad.txt") << "0 key down P\n1 key down Hyper\n";
  const struct {
    const char* args;
    const char* says;  // part of the line
  } cases[] = {
      {"--bogus", "--bogus"},
      {"--frames", "--frames"},
      {"--frames ten", "ten"},
      {"--frames -1", "-1"},
      {"--seed 12x", "12x"},
      {"--frame-ms -5", "-5"},
      {"--scale 5", "--scale"},
      {"--scale 0", "--scale"},
      {"--aa 0", "--aa"},
      {"--aa 5", "--aa"},
      {"--fit wide", "wide"},
      {"--fit", "--fit"},
      {"--boards 9", "--boards"},
      {"--mouse-fail 8", "--mouse-fail"},
      {"--size 10x10", "--size"},
      {"--size 800", "--size"},
      {"--headless=yes", "--headless"},
      {"--data /no/such/folder", "/no/such/folder"},
      {"--input missing.txt", "missing.txt"},
      {"--input bad.txt", "bad.txt:2:"},
      {"--trace /no/such/folder/trace.tsv", "trace"},
  };
  for (const auto& c : cases) {
    // The case goes last, so a bare "--frames" or "--fit" has nothing after it to take as its
    // value. Should a bad value be accepted, the run is still one frame without a window.
    Outcome run = RunProgram(dir, std::string("--headless --frames 1 ") + c.args);
    EXPECT_EQ(run.code, 2) << c.args;
    // Exactly one line end: the message must be finished with one, and no usage text may follow
    // it.
    EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << c.args << ": " << run.err;
    EXPECT_NE(run.err.find(c.says), std::string::npos) << c.args << ": " << run.err;
    EXPECT_TRUE(run.out.empty()) << c.args << ": the game did not start";
  }
  shell_test::RemoveFolder(dir);
}

TEST(ShellOptions, WithoutADisplayTheWindowCannotOpen) {
  std::string dir = shell_test::MakeFolder();
  // No --headless here. SDL_VIDEODRIVER is unset along with the display variables, since a value
  // such as "dummy" would let SDL open a window without a display.
  Outcome run =
      RunProgram(dir, "--frames 1", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER");
  shell_test::RemoveFolder(dir);
  // Code 1 sets a failed start apart from the 2 of a bad option.
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("cannot open a window"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("--headless"), std::string::npos) << run.err;
  EXPECT_TRUE(run.out.empty());
}

}  // namespace
