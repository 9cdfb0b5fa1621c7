// The settings file on its own: what each kind of file gives (values and
// warnings), how a write-back keeps the player's lines, and that a write
// is whole or leaves the old file as it was.
#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "settings/settings.h"
#include "settings/write_whole.h"
#include "tests/files/own_mounts.h"
#include "tests/shell_run.h"

namespace {

using settings::Values;

// One row of the parse table. Parse gets `text` as it stands, its warnings are compared with
// `warnings` by position, and `check` then looks at the values that came out. A row with an empty
// `warnings` list therefore also demands that Parse stays silent.
struct FileCase {
  const char* what;
  const char* text;
  std::vector<std::string> warnings;  // each a part of one warning, in order
  // A plain function pointer, so the lambdas in the table may capture nothing. A check that needs
  // the defaults makes its own Values.
  void (*check)(const Values& v);
};

// The number that opens an expected warning is the line in the file, counted from 1. In the last
// row the key starts with the escape byte of a clear-screen sequence. The warning must show it as
// the four characters \x1B, so that printing the warning cannot act on the terminal.
const FileCase kCases[] = {
    {"empty", "", {}, [](const Values& v) { EXPECT_EQ(v.window_width, 640); }},
    {"only comments and blank lines",
     "# my settings\n\n   # indented comment\n\t\n",
     {},
     [](const Values& v) { EXPECT_EQ(v.scale, 1); }},
    {"every key set",
     "window_size = 800x600\nwindow_place = 10,-20\nfull_screen = yes\nscale = 3\n"
     "fit = Integer\naa = 2\ncolor16 = on\nthreads = 0\nmouse_sensitivity = 2.5\n"
     "mouse_invert_y = true\npad_dead_zone = 0\npad_speed = 0.5\n",
     {},
     [](const Values& v) {
       // The file says "Integer" and the value is "integer", so letter case in this word does not
       // matter. Zero is accepted for threads and pad_dead_zone, while a later row shows it
       // refused for mouse_sensitivity and aa.
       EXPECT_EQ(v.window_width, 800);
       EXPECT_EQ(v.window_height, 600);
       EXPECT_TRUE(v.window_placed);
       EXPECT_EQ(v.window_x, 10);
       EXPECT_EQ(v.window_y, -20);
       EXPECT_TRUE(v.full_screen);
       EXPECT_EQ(v.scale, 3);
       EXPECT_EQ(v.fit, "integer");
       EXPECT_EQ(v.aa, 2);
       EXPECT_TRUE(v.color16);
       EXPECT_EQ(v.threads, 0);
       EXPECT_EQ(v.mouse_sensitivity, 2.5);
       EXPECT_TRUE(v.mouse_invert_y);
       EXPECT_EQ(v.pad_dead_zone, 0);
       EXPECT_EQ(v.pad_speed, 0.5);
     }},
    {"a byte-order mark before the first key",
     "\xEF\xBB\xBFscale = 2\n",
     {},
     [](const Values& v) { EXPECT_EQ(v.scale, 2); }},
    {"spacing, comments after values and CRLF line ends",
     "  scale=2 # larger\r\nmouse_sensitivity\t=\t0.5\t#slow\r\ncolor16 = yes#not a comment\r\n",
     {"3: bad value \"yes#not a comment\" for color16"},
     [](const Values& v) {
       EXPECT_EQ(v.scale, 2);
       EXPECT_EQ(v.mouse_sensitivity, 0.5);
       EXPECT_FALSE(v.color16);
     }},
    {"lone CR line ends, as old editors write them",
     "scale = 2\rthreads = 3\r\rcolor16 = yes",
     {},
     [](const Values& v) {
       // A CR with no LF after it ends a line, two in a row leave a blank line between them, and
       // the last line counts without any line end. If CR were not a line end, the whole text
       // would be one line.
       EXPECT_EQ(v.scale, 2);
       EXPECT_EQ(v.threads, 3);
       EXPECT_TRUE(v.color16);
     }},
    {"a line that is not key = value, and one without a key",
     "scale 2\n= 3\nthreads = 4\n",
     {"1: \"scale 2\" is not a \"key = value\" line", "2: \"= 3\" is not a \"key = value\" line"},
     [](const Values& v) {
       EXPECT_EQ(v.scale, 1);
       EXPECT_EQ(v.threads, 4);
     }},
    {"unknown keys",
     "colour16 = yes\nfuture_key = 7\n",
     {"1: unknown key \"colour16\"; it is kept in the file", "2: unknown key \"future_key\""},
     [](const Values& v) { EXPECT_FALSE(v.color16); }},
    {"bad values of every kind keep their defaults",
     "scale = 5\nthreads = two\nmouse_sensitivity = 0\nfull_screen = maybe\nwindow_size = 100x100\n"
     "window_place = 5\nfit = zoom\naa = 0\npad_dead_zone = nan\npad_speed = 1e400\n"
     "mouse_invert_y =\n",
     {"1: bad value \"5\" for scale (a whole number from 1 to 4); the default 1 is used",
      "2: bad value \"two\" for threads", "3: bad value \"0\" for mouse_sensitivity",
      "4: bad value \"maybe\" for full_screen (yes or no); the default no is used",
      "5: bad value \"100x100\" for window_size", "6: bad value \"5\" for window_place",
      "7: bad value \"zoom\" for fit", "8: bad value \"0\" for aa",
      "9: bad value \"nan\" for pad_dead_zone", "10: bad value \"1e400\" for pad_speed",
      "11: bad value \"\" for mouse_invert_y"},
     [](const Values& v) {
       // The row mixes text that is no number ("two"), numbers out of range (5 for scale, 1e400,
       // which no double can hold), "nan", and nothing after the equals sign. Comparing with a
       // fresh Values keeps these checks right if a default is changed, though the warning texts
       // in the row still spell some defaults out.
       const Values defaults;
       EXPECT_EQ(v.scale, defaults.scale);
       EXPECT_EQ(v.threads, defaults.threads);
       EXPECT_EQ(v.mouse_sensitivity, defaults.mouse_sensitivity);
       EXPECT_EQ(v.window_width, defaults.window_width);
       EXPECT_FALSE(v.window_placed);
       EXPECT_EQ(v.fit, defaults.fit);
       EXPECT_EQ(v.aa, defaults.aa);
       EXPECT_EQ(v.pad_dead_zone, defaults.pad_dead_zone);
       EXPECT_EQ(v.pad_speed, defaults.pad_speed);
     }},
    {"a key given twice keeps its first value",
     "scale = 2\nscale = 3\n",
     {"2: scale was set on line 1 already; this line is left out"},
     [](const Values& v) { EXPECT_EQ(v.scale, 2); }},
    {"control bytes are not written to the terminal",
     "\x1b[2J = 1\nscale = \x07\n",
     {"1: unknown key \"\\x1B[2J\"", "2: bad value \"\\x07\" for scale"},
     [](const Values&) {}},
};

TEST(SettingsFile, EachKindOfFileGivesItsValuesAndOneWarningForEachBadLine) {
  for (const FileCase& c : kCases) {
    SCOPED_TRACE(c.what);
    std::vector<std::string> warnings;
    Values values = settings::Parse(c.text, "/home/p/settings.ini", warnings);
    // This has to be an ASSERT, because the loop below uses one index for both lists and would
    // read past the end of the shorter one. A mismatch ends the test here, so the rows after it
    // are not run.
    ASSERT_EQ(warnings.size(), c.warnings.size()) << ::testing::PrintToString(warnings);
    for (size_t i = 0; i < warnings.size(); i++) {
      // rfind with position 0 can match only at the start, so this checks that the warning opens
      // with the path and a colon.
      EXPECT_EQ(warnings[i].rfind("/home/p/settings.ini:", 0), 0u) << warnings[i];
      EXPECT_NE(warnings[i].find(c.warnings[i]), std::string::npos) << warnings[i];
    }
    c.check(values);
  }
}

// Ties the default text in the key table to the defaults in Values, which are two separate places.
// A default changed in one of them alone fails here. Since a key given twice earns a warning, the
// empty warning list also shows that the table holds no key twice.
TEST(SettingsFile, EveryKeyAtItsDefaultAsWrittenGivesTheDefaultValues) {
  std::string text;
  for (const settings::Option& key : settings::Keys()) {
    text += std::string(key.key) + " = " + key.default_text + "\n";
  }
  std::vector<std::string> warnings;
  EXPECT_TRUE(settings::Parse(text, "f", warnings) == Values());
  EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
}

// Gives a test a folder of its own, made before it and removed after it, so that a test can count
// the files left there.
class SettingsFolder : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = shell_test::MakeFolder(); }
  void TearDown() override {
    // The owner needs write and search rights on the folder to delete what is in it, so they are
    // given back before the removal.
    chmod(dir_.c_str(), 0700);
    shell_test::RemoveFolder(dir_);
  }
  std::string Path(const std::string& name) const { return dir_ + "/" + name; }
  // Lists the folder's direct entries. The iterator gives them in no fixed order, so compare the
  // result by size, or with a single name, or sort it first.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
      names.push_back(entry.path().filename());
    return names;
  }
  std::string dir_;
};

TEST_F(SettingsFolder, AMissingFileGivesTheDefaultsAndAFileThatCannotBeReadIsNeverWritten) {
  // With false as second argument a missing file is normal and earns no warning, with true it
  // earns one. `writable` stays true although nothing exists, which lets a later save create the
  // file.
  settings::File missing = settings::Read(Path("settings.ini"), false);
  EXPECT_FALSE(missing.exists);
  EXPECT_TRUE(missing.writable);
  EXPECT_TRUE(missing.warnings.empty()) << "the per-user file is missing before the first end";
  settings::File named = settings::Read(Path("settings.ini"), true);
  ASSERT_EQ(named.warnings.size(), 1u);
  EXPECT_NE(named.warnings[0].find(Path("settings.ini") + ": there is no such settings file"),
            std::string::npos);

  std::filesystem::create_directory(Path("folder.ini"));
  // 70000 bytes is over the 65536 a settings file may have. The content is one long comment, so
  // the size alone is what makes it unreadable.
  std::ofstream(Path("large.ini")) << std::string(70000, '#');
  for (const char* name : {"folder.ini", "large.ini"}) {
    settings::File bad = settings::Read(Path(name), false);
    EXPECT_FALSE(bad.writable) << name;
    ASSERT_EQ(bad.warnings.size(), 1u) << name;
    EXPECT_NE(bad.warnings[0].find(Path(name) + ": the settings file cannot be read ("),
              std::string::npos)
        << bad.warnings[0];
    EXPECT_EQ(bad.values.scale, 1);
  }
}

TEST(SettingsFile, AWriteBackKeepsCommentsUnknownKeysAndBadLinesAndAddsMissingKeys) {
  // The text mixes what a write-back has to carry over: CRLF ends, a comment after a value, an
  // unknown key, a line that is no setting, a key without a value, and a last line without a line
  // end.
  const std::string old =
      "# my settings\r\n"
      "window_size = 640x480   # as it came\r\n"
      "future_key = 7\r\n"
      "scale 2\r\n"
      "\r\n"
      "full_screen =\r\n"
      "threads = 2";
  // A changed key that has a line gets its new value there, and the spaces and comment behind the
  // old value stay. window_place has no line, so it goes to the end. "threads = 2" must first be
  // given a line end, or the two would run together as "threads = 2window_place = 5,6".
  std::string updated = settings::Update(
      old, {{"window_size", "1024x768"}, {"full_screen", "yes"}, {"window_place", "5,6"}});
  EXPECT_EQ(updated,
            "# my settings\r\n"
            "window_size = 1024x768   # as it came\r\n"
            "future_key = 7\r\n"
            "scale 2\r\n"
            "\r\n"
            "full_screen = yes\r\n"
            "threads = 2\n"
            "window_place = 5,6\n");
  // Reads the result back to show that it means what was saved. The warnings are not checked,
  // since the kept lines "future_key = 7" and "scale 2" still cause them.
  std::vector<std::string> warnings;
  Values values = settings::Parse(updated, "f", warnings);
  EXPECT_EQ(values.window_width, 1024);
  EXPECT_TRUE(values.full_screen);
  EXPECT_EQ(values.window_x, 5);
  EXPECT_EQ(values.threads, 2);
}

// Found by the fuzz target of the settings file: a write-back lost the
// lines after a lone CR, and made a value of a comment right after "=".
TEST(SettingsFile, AWriteBackKeepsLinesEndedByALoneCrAndACommentRightAfterAnEmptyValue) {
  // In the first case the other two lines must survive, and the final CR becomes a CRLF. In the
  // second, the # directly after the equals sign starts a comment, so the value is empty. The
  // update has to put a space before that #, because "yes# none yet" would be read back as one bad
  // value.
  struct Case {
    const char* old;
    const char* updated;
  } cases[] = {
      {"full_screen = no\rscale = 2\rfit = integer\r",
       "full_screen = yes\rscale = 2\rfit = integer\r\n"},
      {"full_screen =# none yet\n", "full_screen = yes # none yet\n"},
      {"full_screen = # none yet\n", "full_screen = yes # none yet\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.old);
    const std::string updated = settings::Update(c.old, {{"full_screen", "yes"}});
    EXPECT_EQ(updated, c.updated);
    std::vector<std::string> warnings;
    const Values values = settings::Parse(updated, "f", warnings);
    EXPECT_TRUE(values.full_screen);
    // No warning means that the comment was not taken for a value and that no line was cut or
    // joined.
    EXPECT_TRUE(warnings.empty()) << ::testing::PrintToString(warnings);
  }
}

TEST(SettingsFile, ANewFileListsEveryKeyAtItsDefaultAndSetsTheChangedOnes) {
  // An empty old text stands for a file that does not exist yet. Instead of just the changed key,
  // the result then lists all keys.
  std::string text = settings::Update("", {{"full_screen", "yes"}});
  for (const settings::Option& key : settings::Keys()) {
    // Unchanged keys are written as comments, so they show the player what can be set without
    // setting it. The leading line break pins the match to the start of a line. Without it,
    // "full_screen = yes" would also be found inside a commented line.
    const std::string line = std::string(key.key) == "full_screen"
                                 ? "\nfull_screen = yes\n"
                                 : "\n# " + std::string(key.key) + " = " + key.default_text + "\n";
    EXPECT_NE(text.find(line), std::string::npos) << key.key << "\n" << text;
  }
  std::vector<std::string> warnings;
  // Only the changed key is live in the new file, and the commented ones must parse without a
  // warning.
  EXPECT_TRUE(settings::Parse(text, "f", warnings).full_screen);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SettingsFolder, AWriteMakesTheFoldersAndReplacesTheFileThroughALink) {
  std::string error;
  // Neither folder on this path exists yet, so the write has to make both.
  const std::string deep = Path("config/quibbletronix/settings.ini");
  ASSERT_TRUE(settings::WriteWhole(deep, "scale = 2\n", error)) << error;
  EXPECT_EQ(shell_test::ReadFile(deep), "scale = 2\n");

  // A player who keeps the file elsewhere and links to it keeps the link.
  std::ofstream(Path("kept.ini")) << "scale = 1\n";
  // chmod is not subject to the umask, so the mode is exactly 0640. That differs from the usual
  // mode of a new file, so a replacement that did not copy the mode would be noticed.
  chmod(Path("kept.ini").c_str(), 0640);
  // The link's target is relative and is resolved from the folder the link is in. Replacing
  // link.ini itself would leave a plain file there and "scale = 1" in kept.ini, which the checks
  // below would catch.
  std::filesystem::create_symlink("kept.ini", Path("link.ini"));
  ASSERT_TRUE(settings::WriteWhole(Path("link.ini"), "scale = 3\n", error)) << error;
  EXPECT_TRUE(std::filesystem::is_symlink(Path("link.ini")));
  EXPECT_EQ(shell_test::ReadFile(Path("kept.ini")), "scale = 3\n");
  struct stat st;
  ASSERT_EQ(stat(Path("kept.ini").c_str(), &st), 0);
  // The mask drops the file type bits from st_mode and leaves the permissions.
  EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file keeps its permissions";
}

// The write fails half way (the file-size limit stops it after 16 bytes,
// as a full disk would), in a child process of its own.
TEST_F(SettingsFolder, AWriteThatFailsLeavesTheOldFileWholeAndNoTemporaryBehind) {
  const std::string path = Path("settings.ini");
  const std::string old = "# mine\nscale = 2\n";
  std::ofstream(path) << old;
  // The limit and the ignored signal belong to a whole process. Set in the test's own process,
  // they would stay in force for the tests that follow.
  pid_t child = fork();
  if (child == 0) {
    // By default this signal kills a process that writes past its file-size limit. Ignored, the
    // write call fails with an error instead, which is what WriteWhole has to handle.
    std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit limit = {16, 16};
    setrlimit(RLIMIT_FSIZE, &limit);
    std::string error;
    // The new text is 118 bytes: 17 for the two lines, 100 for the filler and 1 for the line end.
    // It therefore cannot fit into the 16 bytes allowed.
    bool ok = settings::WriteWhole(path, "# mine\nscale = 3\n" + std::string(100, '#') + "\n", error);
    // _exit leaves the child at once, without running the exit handlers or flushing the buffers it
    // inherited from the test process. The status is 0 only if the write failed and its error
    // names the path.
    _exit(!ok && error.find("cannot write " + path) != std::string::npos ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the write reported its failure";
  EXPECT_EQ(shell_test::ReadFile(path), old);
  // The old file must be the only entry. WriteWhole leaves no lock file, unlike SaveChanges in the
  // test of runs that save together.
  EXPECT_EQ(Names(), std::vector<std::string>{"settings.ini"});
}

// A disk that is full, in a mount namespace of the child's own: a 32 KiB
// tmpfs holding the 4096-byte settings file and a filler that takes the
// rest. With `read_only_folder`, the folder is seen through a read-only
// mount with the file mounted writable over it: the folder can take no
// temporary, the file could be written in place (and cut short there).
// Its report is empty when the write-back failed, said why, and left the
// file whole; else it says what went wrong.
OwnMountsRun SaveOnAFullDisk(const std::string& dir, bool read_only_folder,
                             const std::string& says) {
  // The string that the lambda returns becomes the report of the run, which is how the child tells
  // the test what it found.
  return RunInOwnMounts([&]() -> std::string {
    const std::string disk = dir + "/disk", view = dir + "/view";
    if (mkdir(disk.c_str(), 0755) != 0 || mkdir(view.c_str(), 0755) != 0 ||
        mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=32k") != 0)
      return std::string("no tmpfs: ") + std::strerror(errno);
    std::string old = "mouse_sensitivity = 0.25\n";
    // The first line is 25 bytes, so 4070 # signs and a line end bring the file to 4096, one full
    // 4 KiB page. Both keys to be saved are missing from it, so the new text is longer and needs
    // space that the disk no longer has.
    old += std::string(4095 - old.size(), '#') + "\n";
    // The stream is a temporary that closes at the end of this statement, so the settings file has
    // its space before the filler takes the rest.
    std::ofstream(disk + "/settings.ini") << old;
    {
      std::ofstream filler(disk + "/filler");
      // Tries up to 64 KiB, twice the size of the disk. The flush sends each KiB out at once, so
      // the stream goes bad when the disk is full and the loop ends.
      for (int i = 0; i < 64 && filler; i++) filler << std::string(1024, 'x') << std::flush;
    }
    std::string path = disk + "/settings.ini";
    if (read_only_folder) {
      path = view + "/settings.ini";
      // A bind mount does not take the read-only flag when it is made, so a second call remounts
      // it. The third lays the file over its own name in the view. It comes from the writable
      // mount, so the file stays writable while its folder is not.
      if (mount(disk.c_str(), view.c_str(), nullptr, MS_BIND, nullptr) != 0 ||
          mount(nullptr, view.c_str(), nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0 ||
          mount((disk + "/settings.ini").c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("no read-only view: ") + std::strerror(errno);
    }
    std::string error;
    const bool saved = settings::SaveChanges(
        path, {{"window_size", "1024x768"}, {"window_place", "100,100"}}, error);
    if (saved) return "reported as saved";
    if (error.find(says) == std::string::npos) return "another reason: " + error;
    // Read through the disk rather than through `path`. Both lead to the same file, so this also
    // sees a write made through the view.
    return shell_test::ReadFile(disk + "/settings.ini") == old ? "" : "the file changed";
  });
}

TEST_F(SettingsFolder, AWriteBackOnAFullDiskLeavesTheOldFileWholeAndSaysWhy) {
  const struct {
    const char* what;
    bool read_only_folder;
    const char* says;
  } cases[] = {
      {"the folder takes a temporary", false, "No space left on device"},
      {"the folder takes no temporary: not written in place",
       true, "cannot take a temporary file (Read-only file system)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The cases need separate folders, because making "disk" and "view" fails if they exist
    // already.
    const std::string dir = Path(c.read_only_folder ? "ro" : "rw");
    ASSERT_EQ(mkdir(dir.c_str(), 0755), 0);
    const OwnMountsRun run = SaveOnAFullDisk(dir, c.read_only_folder, c.says);
    // Refused mounts skip the test for an ordinary user. For root they are no excuse, and the
    // checks below are made.
    if (run.denied && geteuid() != 0) GTEST_SKIP() << "a mount namespace needs root";
    EXPECT_TRUE(run.ran) << run.report;
    EXPECT_EQ(run.report, "");
  }
}

// Runs that quit at the same moment each save a key of their own: each
// child waits for the word to go, then saves; none is lost.
TEST_F(SettingsFolder, RunsSavingAtTheSameMomentLoseNoneOfTheirChanges) {
  const std::string path = Path("settings.ini");
  std::ofstream(path) << "# mine\nscale = 2\n";
  // The pipe is a starting gate and carries no data. A read on it blocks while any process holds
  // the write end open, and returns 0 once the last copy is closed.
  int go[2];
  ASSERT_EQ(pipe(go), 0);
  const int kRuns = 24;
  std::vector<pid_t> children;
  for (int run = 0; run < kRuns; run++) {
    pid_t child = fork();
    if (child == 0) {
      // The child inherited a copy of the write end. If it kept it, no child would see the pipe
      // end, and all would wait for good.
      close(go[1]);
      char byte;
      if (read(go[0], &byte, 1) != 0) _exit(2);  // the pipe's end is the word
      std::string error;
      // The keys run_0 to run_23 are not known settings, but a save adds them all the same. As
      // they all differ, a run that wrote back an outdated copy of the file would show as a
      // missing key.
      _exit(settings::SaveChanges(path, {{"run_" + std::to_string(run), "1"}}, error) ? 0 : 1);
    }
    children.push_back(child);
  }
  close(go[0]);
  // This opens the gate. The parent holds its write end until all children are forked, so none can
  // begin to save while others are still being made.
  close(go[1]);
  for (pid_t child : children) {
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  }
  const std::string text = shell_test::ReadFile(path);
  // The player's own lines must still open the file after 24 write-backs.
  EXPECT_EQ(text.rfind("# mine\nscale = 2\n", 0), 0u) << text;
  for (int run = 0; run < kRuns; run++) {
    // The text around the number makes the match exact: "\nrun_1 = 1\n" is not found in the line
    // of run_11.
    EXPECT_NE(text.find("\nrun_" + std::to_string(run) + " = 1\n"), std::string::npos)
        << run << ":\n" << text;
  }
  EXPECT_EQ(Names().size(), 2u) << "the file and its lock file, no temporary";
}

// A run writes its changes into the file as it is when the run ends:
// what was edited meanwhile stays, and a change it holds already writes
// nothing.
TEST_F(SettingsFolder, AWriteBackKeepsWhatWasEditedDuringTheRun) {
  const std::string path = Path("settings.ini");
  std::ofstream(path) << "window_size = 640x480\n";
  // Stands for what the program read when it started. It is not passed to SaveChanges, which has
  // to work from the file on disk.
  const settings::File read_at_start = settings::Read(path, false);
  std::ofstream(path, std::ios::app) << "scale = 2   # added by hand\n";
  std::string error;
  ASSERT_TRUE(settings::SaveChanges(path, {{"window_size", "800x600"}}, error)) << error;
  EXPECT_EQ(shell_test::ReadFile(path), "window_size = 800x600\nscale = 2   # added by hand\n");
  // Sets the file's time to the zero of the file clock, which a write made now would not leave. If
  // it is unchanged after the second save, that save wrote nothing.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type());
  ASSERT_TRUE(settings::SaveChanges(path, {{"window_size", "800x600"}}, error)) << error;
  EXPECT_EQ(std::filesystem::last_write_time(path), std::filesystem::file_time_type());
  // A file that is no longer one that can be read is not written over.
  const struct {
    const char* what;
    const char* says;
  } cases[] = {
      {"a folder", ": it is not a regular file; it is left as it is"},
      {"too large", " again (it is larger than the 65536 bytes it may have); it is left as it was"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The path holds a regular file in the first round and a folder in the second, and remove_all
    // clears either.
    std::filesystem::remove_all(path);
    if (std::string(c.what) == "a folder") {
      std::filesystem::create_directory(path);
    } else {
      std::ofstream(path) << std::string(70000, '#');
    }
    EXPECT_FALSE(settings::SaveChanges(path, {{"window_size", "800x600"}}, error));
    EXPECT_NE(error.find(path + c.says), std::string::npos) << error;
    if (std::filesystem::is_regular_file(path)) {
      EXPECT_EQ(shell_test::ReadFile(path), std::string(70000, '#'));
    }
  }
  // The text read at the start has neither the line added by hand nor the saved size. The line
  // could thus survive only because the save read the file again.
  EXPECT_EQ(read_at_start.text, "window_size = 640x480\n");
}

TEST(SettingsFile, ThePerUserFileFollowsXdgConfigHomeElseHome) {
  const char* saved_config = std::getenv("XDG_CONFIG_HOME");
  // Copied because setenv may change or free the text that getenv pointed to. After this the
  // pointer is used only to tell whether the variable was set.
  const std::string kept = saved_config ? saved_config : "";
  const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
  setenv("XDG_CONFIG_HOME", "/x/conf", 1);
  EXPECT_EQ(settings::DefaultPath(), "/x/conf/quibbletronix/settings.ini");
  setenv("XDG_CONFIG_HOME", "relative/conf", 1);  // not absolute: ignored, as the standard says
  setenv("HOME", "/h/player", 1);
  EXPECT_EQ(settings::DefaultPath(), "/h/player/.config/quibbletronix/settings.ini");
  unsetenv("XDG_CONFIG_HOME");
  EXPECT_EQ(settings::DefaultPath(), "/h/player/.config/quibbletronix/settings.ini");
  unsetenv("HOME");
  // With neither variable to go by there is no place for the file, and the path is empty.
  EXPECT_EQ(settings::DefaultPath(), "");
  setenv("HOME", home.c_str(), 1);
  // If the variable was not set before, it stays unset, as the test left it.
  if (saved_config) setenv("XDG_CONFIG_HOME", kept.c_str(), 1);
}

}  // namespace
