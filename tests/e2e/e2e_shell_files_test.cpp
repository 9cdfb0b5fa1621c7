// The program's own files through the real program: every option and path
// is checked before any output is opened, no output may name an input or
// another output, the trace's and the screenshot's write errors end the
// run with code 1 and leave what was there, standard output closed does
// not send the console into a file, inputs and pictures that are no files
// are refused at once, the system's own cause is told, and what is echoed
// of bad input stays one printable line.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/game/pcx_fixture.h"
#include "tests/shell_run.h"

namespace {

namespace fs = std::filesystem;
using shell_test::Outcome;
using shell_test::ReadFile;
using shell_test::RunProgram;

class ShellFiles : public ScratchDirTest {
 protected:
  Outcome Run(const std::string& options, const std::string& env = "") {
    return RunProgram(dir_.string(), "--headless --frames 3 " + options, env, false, keep_);
  }
  // Standard output and error are kept apart from the files a run is given.
  void SetUp() override {
    ScratchDirTest::SetUp();
    fs::create_directory("out");
    keep_ = (dir_ / "out").string();
  }
  static int Lines(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
  }
  std::string keep_;
};

TEST_F(ShellFiles, ARefusedStartChangesNoFile) {
  std::ofstream("keep.txt") << "a demo kept\n";
  std::ofstream("keep.tsv") << "a trace kept\n";
  std::ofstream("bad.txt") << "0 key down Hyper\n";
  const char* cases[] = {
      "--record keep.txt --trace /nonexistent/x",
      "--trace keep.tsv --record /nonexistent/x",
      "--record keep.txt --trace keep.tsv --input bad.txt",
      "--record keep.txt --trace keep.tsv --frames ten",
  };
  for (const char* options : cases) {
    Outcome o = Run(options);
    EXPECT_EQ(o.code, 2) << options;
    EXPECT_EQ(Lines(o.err), 1) << options << ": " << o.err;
    EXPECT_EQ(ReadFile("keep.txt"), "a demo kept\n") << options;
    EXPECT_EQ(ReadFile("keep.tsv"), "a trace kept\n") << options;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"bad.txt", "keep.tsv", "keep.txt", "out"}))
      << "no temporary is left behind";
}

TEST_F(ShellFiles, AnOutputOverAnInputOrAnotherOutputIsRefusedNamingBoth) {
  CopyCharPictures("data");
  std::ofstream("in.txt") << "1 key down P\n";
  std::ofstream("egad.txt") << "1 key down P\n";  // a user's script by that name
  fs::create_symlink("in.txt", "link.txt");
  const std::string picture = ReadFile("data/0.pcx");
  const struct {
    const char* options;
    const char* first;   // the two names the message gives
    const char* second;
  } cases[] = {
      {"--data data --trace data/0.pcx", "data/0.pcx", "data/0.pcx"},
      {"--data data --record data/../data/0.pcx", "data/../data/0.pcx", "data/0.pcx"},
      {"--data data/ --screenshot data/0.pcx", "data/0.pcx", "data/0.pcx"},
      {"--input in.txt --screenshot in.txt", "--screenshot \"in.txt\"", "--input \"in.txt\""},
      {"--input in.txt --record link.txt", "--record \"link.txt\"", "--input \"in.txt\""},
      {"--input link.txt --trace ./in.txt", "--trace \"./in.txt\"", "--input \"link.txt\""},
      {"--trace new.tsv --record ./new.tsv", "--record \"./new.tsv\"", "--trace \"new.tsv\""},
      {"--trace new.tsv --screenshot out/../new.tsv", "out/../new.tsv", "new.tsv"},
      {"--input in.txt --record egad.txt", "--record \"egad.txt\"", "reader's \"egad.txt\""},
      {"--input ./egad.txt", "reader's \"egad.txt\"", "--input \"./egad.txt\""},
  };
  for (const auto& c : cases) {
    Outcome o = Run(c.options);
    EXPECT_EQ(o.code, 2) << c.options;
    EXPECT_EQ(Lines(o.err), 1) << c.options << ": " << o.err;
    EXPECT_NE(o.err.find(c.first), std::string::npos) << c.options << ": " << o.err;
    EXPECT_NE(o.err.find(c.second), std::string::npos) << c.options << ": " << o.err;
    EXPECT_EQ(o.out, "") << c.options << ": the game did not start";
    EXPECT_EQ(ReadFile("data/0.pcx"), picture) << c.options;
    EXPECT_EQ(ReadFile("in.txt"), "1 key down P\n") << c.options;
    EXPECT_EQ(ReadFile("egad.txt"), "1 key down P\n") << c.options;
    EXPECT_FALSE(fs::exists("new.tsv")) << c.options;
  }
  // Nothing is lost when two outputs go to /dev/null.
  Outcome o = Run("--trace /dev/null --record /dev/null --screenshot /dev/null");
  EXPECT_EQ(o.code, 0) << o.err;
}

TEST_F(ShellFiles, ATraceThatCannotBeWrittenEndsTheRunWithOneMessageAndCodeOne) {
  Outcome o = Run("--trace /dev/full");
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "quibbletronix: cannot write the trace file \"/dev/full\": "
                   "No space left on device\n");
  EXPECT_NE(o.out.find("ugh: 1\n"), std::string::npos) << "the game ran";

  // Written whole, it replaces the old trace; it does so after the quit key too.
  std::ofstream("trace.tsv") << "an old trace\n";
  std::ofstream("quit.txt") << "2 key down Q\n";
  o = Run("--input quit.txt --trace trace.tsv");
  EXPECT_EQ(o.code, 0) << o.err;
  std::vector<std::string> lines = SplitLines(ReadFile("trace.tsv"));
  ASSERT_EQ(lines.size(), 3u) << "the header and frames 0 and 1";
  EXPECT_EQ(lines[0].rfind("frame\tdt2\t", 0), 0u);
}

TEST_F(ShellFiles, ClosedStandardDescriptorsDoNotSendTheConsoleIntoAFile) {
  const char* cases[] = {">&-", "<&- >&-", ">&- 2>&-"};
  for (const char* closed : cases) {
    std::string command = "cd '" + dir_.string() + "' && '" QTX_BINARY
                          "' --headless --frames 3 --trace trace.tsv --record demo.txt " +
                          closed;
    int status = std::system(command.c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << closed;
    std::vector<std::string> trace = SplitLines(ReadFile("trace.tsv"));
    ASSERT_EQ(trace.size(), 5u) << closed << ": the header and frames 0 to 3 only";
    EXPECT_EQ(trace[0].rfind("frame\t", 0), 0u) << closed;
    EXPECT_EQ(ReadFile("demo.txt").find("ugh:"), std::string::npos) << closed;
  }
}

TEST_F(ShellFiles, AnInputThatIsNoFileOrTooLargeIsRefusedAtOnce) {
  ASSERT_EQ(mkfifo("fifo.txt", 0600), 0);
  {
    std::ofstream huge("huge.txt");  // sparse: its size alone is too much
  }
  fs::resize_file("huge.txt", 300u << 20);
  const struct {
    const char* input;
    const char* why;
  } cases[] = {
      {"/dev/zero", "\"/dev/zero\": it is a device, not a file"},
      {"fifo.txt", "\"fifo.txt\": it is a FIFO, not a file"},
      {"huge.txt", "\"huge.txt\": it is larger than the 268435456 bytes it may have"},
  };
  for (const auto& c : cases) {
    Outcome o = Run(std::string("--input ") + c.input, "timeout 20");
    EXPECT_EQ(o.code, 2) << c.input;
    EXPECT_EQ(Lines(o.err), 1) << c.input << ": " << o.err;
    EXPECT_NE(o.err.find(std::string("cannot read the input file ") + c.why), std::string::npos)
        << c.input << ": " << o.err;
  }
}

TEST_F(ShellFiles, EchoedInputIsOneBoundedPrintableLine) {
  std::ofstream("escape.txt") << "1 key down \033[2J\r\n";
  std::ofstream("nul.txt") << std::string("1 key\0 down P\n", 14);
  std::ofstream("huge.txt") << "1 " << std::string(10u << 20, 'w') << "\n";
  const struct {
    const char* option;
    const char* shown;  // part of the line
  } cases[] = {
      {"--frames \"$(printf 'a\\033[2J\\r\\nb')\"", "a\\x1B[2J\\x0D\\x0Ab"},
      {"\"$(printf -- '--bogus\\007')\"", "--bogus\\x07"},
      {"--frames \"$(head -c 100000 /dev/zero | tr '\\0' w)\"", "wwwww..."},
      {"\"--$(head -c 100000 /dev/zero | tr '\\0' w)\"", "wwwww..."},
      {"--data \"$(printf 'no\\tsuch')\"", "no\\x09such"},
      {"--trace \"$(printf 'no/such\\001/t')\"", "no/such\\x01/t"},
      {"--input escape.txt", "escape.txt:1: unknown key \"\\x1B[2J\" (try"},
      {"--input nul.txt", "nul.txt:1: unknown event \"key\\x00\""},
      {"--input huge.txt", "huge.txt:1: unknown event \"wwwww"},
  };
  for (const auto& c : cases) {
    Outcome o = Run(c.option);
    EXPECT_EQ(o.code, 2) << c.option;
    EXPECT_EQ(Lines(o.err), 1) << c.option << ": " << o.err.substr(0, 300);
    EXPECT_LT(o.err.size(), 500u) << c.option;
    EXPECT_NE(o.err.find(c.shown), std::string::npos) << c.option << ": " << o.err.substr(0, 300);
    for (size_t i = 0; i + 1 < o.err.size(); i++) {
      unsigned char byte = static_cast<unsigned char>(o.err[i]);
      EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << c.option << ": byte " << i;
    }
  }
}

TEST_F(ShellFiles, AScreenshotThatCannotBeWrittenLeavesWhatWasThere) {
  // A device node of its own (the kind of /dev/full), which a failed write
  // once removed; and an old screenshot, which a failed write once emptied.
  const bool device = mknod("full", S_IFCHR | 0600, makedev(1, 7)) == 0;
  std::ofstream("shot.png") << "an old screenshot";
  const struct {
    const char* target;
    const char* limits;  // before the program
    const char* why;
  } cases[] = {
      {"full", "", "No space left on device"},
      {"shot.png", "trap '' XFSZ; ulimit -f 1;", "File too large"},
  };
  for (const auto& c : cases) {
    if (std::string(c.target) == "full" && !device) continue;  // no right to make the node
    Outcome o = Run(std::string("--screenshot ") + c.target, c.limits);
    EXPECT_EQ(o.code, 1) << c.target;
    EXPECT_EQ(o.err, std::string("quibbletronix: cannot write the screenshot \"") + c.target +
                         "\": " + c.why + "\n");
  }
  struct stat st;
  EXPECT_TRUE(!device || (lstat("full", &st) == 0 && S_ISCHR(st.st_mode)));
  EXPECT_EQ(ReadFile("shot.png"), "an old screenshot");
  EXPECT_EQ(std::distance(fs::directory_iterator("."), fs::directory_iterator()),
            3 + device) << "no temporary is left behind";
}

TEST_F(ShellFiles, APictureThatIsNoFileIsRefusedAtOnceWithItsPath) {
  CopyCharPictures("data", "0.pcx");
  ASSERT_EQ(mkfifo("data/0.pcx", 0600), 0);
  CopyCharPictures("gone", "3.pcx");
  const struct {
    const char* data;
    const char* path;  // as the message gives it, with one '/'
    const char* why;   // the reader's line on the console
  } cases[] = {
      {"data/", "data/0.pcx", "It cannot be read: it is a FIFO, not a file"},
      {"gone", "gone/3.pcx", "It cannot be read: No such file or directory"},
  };
  for (const auto& c : cases) {
    Outcome o = Run(std::string("--data ") + c.data, "timeout 20");
    EXPECT_EQ(o.code, 1) << c.data;
    EXPECT_EQ(o.err, std::string("quibbletronix: cannot load the picture ") + c.path + "\n");
    EXPECT_NE(o.out.find(std::string(c.path) + "\n" + c.why + "\n"), std::string::npos)
        << c.data << ": " << o.out;
  }
}

// A shell that runs its command with only descriptors 0 to 2 and `free`
// more (it drops what the test's runner left open and sets the limit past
// the redirections).
std::string WithFreeDescriptors(int free) {
  return R"(bash -c 'for fd in /proc/$$/fd/*; do n=${fd##*/}; )"
         R"(if ((n > 2)); then eval "exec $n>&-"; fi; done; ulimit -n )" +
         std::to_string(3 + free) + R"( && exec "$@"' bash)";
}

TEST_F(ShellFiles, TheSystemsOwnCauseIsTold) {
  // One descriptor free: the trace takes it, and the console font finds none.
  Outcome o = Run("--trace trace.tsv --record demo.txt", WithFreeDescriptors(1));
  EXPECT_EQ(o.code, 1);
  EXPECT_NE(o.err.find("cannot be read: Too many open files"), std::string::npos) << o.err;
  EXPECT_EQ(o.err.find("missing"), std::string::npos) << o.err;
}

TEST_F(ShellFiles, AStartThatFailsAfterTheOptionsWereTakenChangesNoFile) {
  std::ofstream("keep.txt") << "a demo kept\n";
  std::ofstream("keep.tsv") << "a trace kept\n";
  fs::create_directory("empty");
  const std::string outputs = " --frames 3 --record keep.txt --trace keep.tsv";
  const struct {
    const char* what;
    std::string options, env;
  } cases[] = {
      {"no display", outputs, "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER"},
      {"no console font", "--headless" + outputs, WithFreeDescriptors(1)},
      {"no picture", "--headless --data empty" + outputs, ""},
  };
  for (const auto& c : cases) {
    Outcome o = RunProgram(dir_.string(), c.options, c.env, false, keep_);
    EXPECT_EQ(o.code, 1) << c.what << ": " << o.err;
    EXPECT_EQ(ReadFile("keep.txt"), "a demo kept\n") << c.what;
    EXPECT_EQ(ReadFile("keep.tsv"), "a trace kept\n") << c.what;
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) {
    // The picture reader's empty "egad.txt" is made by any read it tries.
    if (entry.path().filename() != "egad.txt") names.push_back(entry.path().filename());
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"empty", "keep.tsv", "keep.txt", "out"}))
      << "no temporary is left behind";
}

}  // namespace

namespace {

// The picture reader's empty egad.txt: in the folder the game was started
// from, unless that is the home folder (as when the desktop's menu starts
// it); then in the game's state folder, made when needed, or nowhere when
// it cannot be made.
TEST_F(ShellFiles, EgadIsLeftInTheWorkingFolderButNeverInTheHomeFolder) {
  const std::string dir = dir_.string();
  fs::create_directory("home");
  fs::create_directory("elsewhere");
  std::ofstream("a-file") << "not a folder\n";
  const struct {
    const char* name;
    const char* cwd;
    std::string env;
    const char* egad;  // where it is made, under dir_; null: nowhere
  } cases[] = {
      {"a folder of its own", "elsewhere", "HOME='" + dir + "/home'", "elsewhere/egad.txt"},
      {"the home folder", "home", "HOME='" + dir + "/home' XDG_STATE_HOME='" + dir + "/state'",
       "state/quibbletronix/egad.txt"},
      {"the home folder, the state folder unset", "home",
       "HOME='" + dir + "/home' XDG_STATE_HOME=", "home/.local/state/quibbletronix/egad.txt"},
      {"the home folder, a state folder that cannot be made", "home",
       "HOME='" + dir + "/home' XDG_STATE_HOME='" + dir + "/a-file'", nullptr},
  };
  for (const auto& c : cases) {
    const Outcome o = RunProgram(dir + "/" + c.cwd, "--headless --frames 3 --no-config",
                                 "env " + c.env, false, keep_);
    EXPECT_EQ(o.code, 0) << c.name << ": " << o.err;
    if (c.egad) {
      EXPECT_TRUE(fs::is_regular_file(dir_ / c.egad)) << c.name;
      EXPECT_TRUE(o.err.empty()) << c.name << ": " << o.err;
    } else {
      EXPECT_NE(o.err.find("quibbletronix: cannot make the folder \"" + dir +
                           "/a-file/quibbletronix\""),
                std::string::npos)
          << c.name << ": " << o.err;
    }
    EXPECT_FALSE(fs::exists(dir_ / "home" / "egad.txt")) << c.name << ": never in the home folder";
    fs::remove(dir_ / "elsewhere" / "egad.txt");
  }
}

}  // namespace
