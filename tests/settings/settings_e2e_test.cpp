// The settings file through the real program: which file is read, what
// wins over it, the warnings of a bad line, and in a real window what is
// written back when the game ends (and when nothing is).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/png_read.h"
#include "tests/shell_run.h"
#include "tests/xvfb_fixture.h"

namespace {

using shell_test::Outcome;
using shell_test::ReadFile;
using shell_test::RunProgram;

// A folder standing for the player's XDG_CONFIG_HOME.
class SettingsRun : public ::testing::Test {
 protected:
  // The folders are made up front because the tests write the settings file with std::ofstream,
  // which creates a file but no missing folder above it.
  void SetUp() override {
    dir_ = shell_test::MakeFolder();
    std::filesystem::create_directories(dir_ + "/config/quibbletronix");
  }
  void TearDown() override { shell_test::RemoveFolder(dir_); }
  std::string UserFile() const { return dir_ + "/config/quibbletronix/settings.ini"; }
  // Three headless frames with a screenshot; `shot_width` gets its width.
  Outcome Run(const std::string& options, int* shot_width = nullptr) {
    // The last run's picture goes first, so that a run that writes none cannot be measured by the
    // one before it. Removing a file that is not there is no error.
    std::filesystem::remove(dir_ + "/shot.png");
    // RunProgram puts this assignment in front of the command, so it replaces the value set for
    // the whole test program. It also changes to dir_ first, which is why options can name files
    // such as other.ini without a folder.
    Outcome o = RunProgram(dir_, "--headless --frames 3 --screenshot shot.png " + options,
                           "XDG_CONFIG_HOME='" + dir_ + "/config'");
    std::vector<unsigned char> pixels;
    int height = 0;
    // The picture is decoded only when a caller asks for its width. A failed read may already have
    // stored a width from the picture's header, so -1 overwrites it and no expected width can
    // match.
    if (shot_width && !ReadPngPixels(dir_ + "/shot.png", PNG_FORMAT_RGB, *shot_width, height, pixels))
      *shot_width = -1;
    return o;
  }
  std::string dir_;
};

TEST_F(SettingsRun, TheFileIsReadAndTheCommandLineWinsOverIt) {
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // game starts.
  std::ofstream(UserFile()) << "# drawn large\nscale = 2\n";
  int width = 0;
  EXPECT_EQ(Run("", &width).code, 0);
  // The picture is 640 wide at scale 1, so each width tells which scale won: 640 * 2 = 1280 here,
  // 640 * 3 = 1920 and 640 * 4 = 2560 below.
  EXPECT_EQ(width, 1280) << "scale 2 from the per-user file";
  EXPECT_EQ(Run("--scale 3", &width).code, 0);
  EXPECT_EQ(width, 1920) << "--scale wins over the file";
  EXPECT_EQ(Run("--no-config", &width).code, 0);
  EXPECT_EQ(width, 640) << "--no-config reads no file";
  std::ofstream(dir_ + "/other.ini") << "scale = 4\n";
  EXPECT_EQ(Run("--config other.ini", &width).code, 0);
  EXPECT_EQ(width, 2560) << "--config reads that file instead";
  // This covers the form with an equals sign and the order of precedence at once: other.ini asks
  // for scale 4, so 640 can come only from --scale 1.
  EXPECT_EQ(Run("--config=other.ini --scale 1", &width).code, 0);
  EXPECT_EQ(width, 640);
  EXPECT_EQ(ReadFile(UserFile()), "# drawn large\nscale = 2\n") << "a headless run writes nothing";
}

TEST_F(SettingsRun, ABadLineGivesOneWarningOnStandardErrorAndTheConsoleAndTheGameStarts) {
  std::ofstream(UserFile()) << "threads = 2\nscale = huge\n";
  int width = 0;
  Outcome o = Run("", &width);
  EXPECT_EQ(o.code, 0);
  const std::string warning = UserFile() + ":2: bad value \"huge\" for scale";
  // Position 0 means that standard error begins with this warning, and the count of one line end
  // below means that nothing follows on a second line. The good first line of the file makes the
  // number 2 a real check.
  EXPECT_EQ(o.err.find("quibbletronix: " + warning), 0u) << o.err;
  EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), 1) << o.err;
  EXPECT_NE(o.out.find(warning), std::string::npos) << "the console line:\n" << o.out;
  EXPECT_EQ(width, 640) << "the key keeps its default";

  // The bad file is still in place, so an empty standard error shows that it was not read at all.
  Outcome quiet = Run("--no-config");
  EXPECT_EQ(quiet.code, 0);
  EXPECT_EQ(quiet.err, "") << "--no-config reads no file";
}

TEST_F(SettingsRun, AMissingOrUnreadableFileIsAWarningAndConflictingOptionsAreRefused) {
  Outcome none = Run("");
  EXPECT_EQ(none.code, 0);
  EXPECT_EQ(none.err, "") << "no per-user file yet: nothing to say";
  Outcome missing = Run("--config nowhere.ini");
  EXPECT_EQ(missing.code, 0);
  EXPECT_NE(missing.err.find("nowhere.ini: there is no such settings file; the defaults are used"),
            std::string::npos)
      << missing.err;
  // The name config is the folder that SetUp made, seen from dir_ where the game runs.
  Outcome folder = Run("--config config");
  EXPECT_EQ(folder.code, 0);
  EXPECT_NE(folder.err.find("config: the settings file cannot be read (it is a folder)"),
            std::string::npos)
      << folder.err;
  // Problems with the file itself end in code 0 and a warning. Options that contradict each other
  // end in code 2.
  Outcome both = Run("--config other.ini --no-config");
  EXPECT_EQ(both.code, 2);
  EXPECT_NE(both.err.find("--config and --no-config"), std::string::npos) << both.err;
  // The settings file is one of the run's files: no output may take its place.
  std::ofstream(UserFile()) << "scale = 2\n";
  // The same file is spelled in two ways here: relative to dir_ for the trace, and as a full path
  // through XDG_CONFIG_HOME for the settings. Comparing the two texts alone would not find the
  // clash.
  Outcome over = Run("--trace config/quibbletronix/settings.ini");
  EXPECT_EQ(over.code, 2);
  EXPECT_NE(over.err.find("names the same file as the settings file"), std::string::npos)
      << over.err;
  // The refusal has to come before the trace is opened, since opening it for writing would have
  // emptied the file.
  EXPECT_EQ(ReadFile(UserFile()), "scale = 2\n");
}

// The settings file is written back at the end of a run: naming one of
// the run's inputs or outputs, it is refused at the start, as outputs
// naming each other are, and nothing is changed.
TEST_F(SettingsRun, ASettingsFileNamingAnInputOrAnOutputOfTheRunIsRefused) {
  std::filesystem::create_directory(dir_ + "/data");
  for (const char* name : {"0.pcx", "1.pcx", "2.pcx", "3.pcx", "4.pcx", "5.pcx", "6.pcx",
                           "7.pcx", "8.pcx", "9.pcx", "paused.pcx", "minus.pcx"}) {
    std::filesystem::copy_file(std::string(QTX_BUILD_DATA_DIR) + "/" + name,
                               dir_ + "/data/" + name);
  }
  std::ofstream(dir_ + "/run.txt") << "1 key down P\n";
  std::ofstream(dir_ + "/trace.tsv") << "kept\n";
  const std::string picture = ReadFile(dir_ + "/data/0.pcx");
  const struct {
    const char* options;
    const char* says;
  } cases[] = {
      {"--config run.txt --input run.txt",
       "--config \"run.txt\" names the same file as --input \"run.txt\""},
      {"--config ./run.txt --input run.txt",
       "--config \"./run.txt\" names the same file as --input \"run.txt\""},
      {"--config data/0.pcx --data data",
       "--config \"data/0.pcx\" names the same file as the picture \"data/0.pcx\""},
      {"--config trace.tsv --trace trace.tsv",
       "--trace \"trace.tsv\" names the same file as --config \"trace.tsv\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.options);
    Outcome o = Run(c.options);
    EXPECT_EQ(o.code, 2);
    EXPECT_EQ(o.err, std::string("quibbletronix: ") + c.says + " (try --help)\n");
    EXPECT_EQ(o.out, "") << "the game did not start";
  }
  EXPECT_EQ(ReadFile(dir_ + "/run.txt"), "1 key down P\n");
  EXPECT_EQ(ReadFile(dir_ + "/trace.tsv"), "kept\n");
  EXPECT_EQ(ReadFile(dir_ + "/data/0.pcx"), picture);
}

// --- In a window ---

using namespace xvfb_test;

// A value of -1 means that it was not found in the output of xdotool.
struct Geometry {
  int x = -1, y = -1, width = -1, height = -1;
};

// Position and size are looked up by their own labels, so neither depends on the other or on their
// order. When a label is missing, its two fields stay at -1.
Geometry WindowGeometry(const Display& display, const std::string& window) {
  std::string out;
  Geometry g;
  display.Run("xdotool getwindowgeometry " + window, &out);
  size_t at = out.find("Position: "), size = out.find("Geometry: ");
  if (at != std::string::npos) std::sscanf(out.c_str() + at, "Position: %d,%d", &g.x, &g.y);
  if (size != std::string::npos)
    std::sscanf(out.c_str() + size, "Geometry: %dx%d", &g.width, &g.height);
  return g;
}

// The window's geometry once it is width by height (up to five seconds).
Geometry GeometryWhen(const Display& display, const std::string& window, int width, int height) {
  Geometry g;
  // The loop asks up to 50 times with 100 ms between. When the size never comes, the last reading
  // is returned all the same, so a caller that cares must compare the fields itself.
  for (int i = 0; i < 50; i++, Wait(100)) {
    g = WindowGeometry(display, window);
    if (g.width == width && g.height == height) break;
  }
  return g;
}

TEST_F(SettingsRun, TheWindowComesBackWhereThePlayerLeftItAndTheFileKeepsItsLines) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  DisplayLibrariesMayLeak leaks;
  const std::string file = UserFile();
  const std::string mine =
      "# my settings\n"
      "window_size = 700x500   # smaller\n"
      "future_key = 7\n"
      "mouse_sensitivity = 1\n";
  // The file holds what a write-back could easily lose: a comment line, a comment after a value, a
  // key that the game does not know and a key that this run does not change.
  std::ofstream(file) << mine;

  // The player moves and resizes the window, then quits.
  {
    Game game(display, {"--config", file});
    const std::string window = game.FindWindow();
    ASSERT_FALSE(window.empty()) << game.Errors();
    // Waiting for 700x500 first proves that the setting took effect before the window is changed
    // from outside.
    Geometry first = GeometryWhen(display, window, 700, 500);
    EXPECT_EQ(first.width, 700);
    EXPECT_EQ(first.height, 500);
    // The keys below are sent without naming a window, so they go to whichever one has the focus.
    ASSERT_EQ(display.Protocol("focus " + window), 0);
    display.Xdotool("windowmove " + window + " 30 40 windowsize " + window + " 800 600");
    GeometryWhen(display, window, 800, 600);
    // The wait above looks at the size only. This pause leaves time for the move to arrive too
    // before the game is told to quit.
    Wait(500);
    display.Xdotool("key q");
    ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  }
  // Only the number in the window_size line changes, while its spacing and comment stay. The file
  // had no window_place line, so that one is added at the end.
  EXPECT_EQ(ReadFile(file),
            "# my settings\n"
            "window_size = 800x600   # smaller\n"
            "future_key = 7\n"
            "mouse_sensitivity = 1\n"
            "window_place = 30,40\n");

  // It comes back there; the player switches to full screen and closes it.
  {
    Game game(display, {"--config", file});
    const std::string window = game.FindWindow();
    ASSERT_FALSE(window.empty()) << game.Errors();
    Geometry again = GeometryWhen(display, window, 800, 600);
    EXPECT_EQ(again.width, 800);
    EXPECT_EQ(again.height, 600);
    // The position is compared as well as the size: 30,40 is the place that the first run wrote to
    // the file.
    EXPECT_EQ(again.x, 30);
    EXPECT_EQ(again.y, 40);
    ASSERT_EQ(display.Protocol("focus " + window), 0);
    Wait(300);
    display.Xdotool("key alt+Return");
    Wait(500);
    // This run ends by closing the window and not by the q key, so both ways out are shown to
    // write the settings back.
    display.Protocol("close " + window);
    ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
  }
  const std::string full = ReadFile(file);
  // The line ends on both sides make the search match a whole line, so a commented or longer line
  // that contains the same text does not count.
  EXPECT_NE(full.find("\nwindow_size = 800x600   # smaller\n"), std::string::npos)
      << "the window's own size is kept, not the screen's:\n" << full;
  EXPECT_NE(full.find("\nfull_screen = yes\n"), std::string::npos) << full;

  // It starts full screen (the window system decides what that looks
  // like: without a window manager, nothing); a run that changes nothing
  // writes nothing, and one that leaves full screen writes that.
  std::filesystem::last_write_time(file, std::filesystem::file_time_type());
  // The order matters. The run that changes nothing goes first, while the file still has the
  // contents in full and the artificial time just set; the second run then leaves full screen and
  // rewrites it.
  for (bool leave : {false, true}) {
    Game game(display, {"--config", file});
    const std::string window = game.FindWindow();
    ASSERT_FALSE(window.empty()) << game.Errors();
    ASSERT_EQ(display.Protocol("focus " + window), 0);
    Wait(300);
    if (leave) display.Xdotool("key alt+Return");
    Wait(300);
    display.Protocol("close " + window);
    ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
    if (!leave) {
      EXPECT_EQ(ReadFile(file), full);
      // Equal contents alone would also pass if the same text were written again. The time set
      // before the loop shows that no write took place.
      EXPECT_EQ(std::filesystem::last_write_time(file), std::filesystem::file_time_type())
          << "the file was not written again";
    }
  }
  const std::string left = ReadFile(file);
  // Leaving full screen is stored as an explicit no.
  EXPECT_NE(left.find("\nfull_screen = no\n"), std::string::npos) << left;
  EXPECT_NE(left.find("\nwindow_size = 800x600   # smaller\n"), std::string::npos) << left;
}

// Two runs with one file, and an edit by hand while they run: each run
// writes only what it changed into the file as it is when it ends.
TEST_F(SettingsRun, TwoRunsAndAnEditDuringThemKeepEachOthersChanges) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  DisplayLibrariesMayLeak leaks;
  const std::string file = UserFile();
  std::ofstream(file) << "window_size = 700x500\nwindow_place = 10,20\n";
  Game a(display, {"--config", file});
  const std::string window_a = a.FindWindow();
  ASSERT_FALSE(window_a.empty()) << a.Errors();
  GeometryWhen(display, window_a, 700, 500);
  Game b(display, {"--config", file});
  std::string window_b;  // the game's window that is not A's
  for (int i = 0; i < 300 && window_b.empty(); i++, Wait(100)) {
    std::string out;
    display.Run("xdotool search --name '^Quibbletronix$'", &out);
    for (const std::string& line : shell_test::SplitLines(out)) {
      if (!line.empty() && line != window_a) window_b = line;
    }
  }
  ASSERT_FALSE(window_b.empty()) << b.Errors();
  GeometryWhen(display, window_b, 700, 500);

  display.Xdotool("windowsize " + window_a + " 800 600");
  GeometryWhen(display, window_a, 800, 600);
  std::ofstream(file, std::ios::app) << "scale = 1   # added by hand\n";
  Wait(300);
  display.Protocol("close " + window_a);
  ASSERT_EQ(a.WaitForExit(), 0) << a.Errors();
  EXPECT_EQ(ReadFile(file),
            "window_size = 800x600\nwindow_place = 10,20\nscale = 1   # added by hand\n");

  display.Xdotool("windowmove " + window_b + " 30 40");
  Wait(500);
  display.Protocol("close " + window_b);
  ASSERT_EQ(b.WaitForExit(), 0) << b.Errors();
  EXPECT_EQ(ReadFile(file),
            "window_size = 800x600\nwindow_place = 30,40\nscale = 1   # added by hand\n");
}

// A place kept from a larger set of screens would put the window where
// nobody sees it.
TEST_F(SettingsRun, AWindowPlaceOnNoScreenIsLeftToTheWindowSystem) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  DisplayLibrariesMayLeak leaks;
  std::ofstream(UserFile()) << "window_place = 5000,-3000\nwindow_size = 400x300\n";
  Game game(display, {"--config", UserFile(), "--frames", "30"});
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  Geometry g = GeometryWhen(display, window, 400, 300);
  // These two checks also fail when the geometry could not be read, because its fields are then
  // -1.
  EXPECT_GE(g.x, 0);
  EXPECT_GE(g.y, 0);
  // With a window of 400x300, the left edge may be at most 1200 and the top edge at most 900.
  EXPECT_LE(g.x + g.width, 1600) << "on the 1600x1200 screen";
  EXPECT_LE(g.y + g.height, 1200);
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
}

TEST_F(SettingsRun, NothingIsWrittenBackWhileADemoReplaysInAWindow) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  DisplayLibrariesMayLeak leaks;
  const std::string file = UserFile();
  std::ofstream(file) << "window_size = 700x500\n";
  // RunProgram runs inside dir_, so the demo lands at the path that the windowed game is given
  // below.
  ASSERT_EQ(RunProgram(dir_, "--headless --no-config --seed 1 --frames 150 --record demo.txt").code, 0);
  Game game(display, {"--config", file, "--input", dir_ + "/demo.txt"});
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  // The same move and resize are written back in the test of the player's own window, so the
  // unchanged file below is due to the replay. No key or close is sent: the game has to end by
  // itself.
  display.Xdotool("windowmove " + window + " 30 40 windowsize " + window + " 800 600");
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  EXPECT_EQ(ReadFile(file), "window_size = 700x500\n");
}


// --- Mouse sensitivity and inversion ---

namespace mouse {

using shell_test::GameRun;

// Unpaused, then ten frames of one count of pointer motion right and down
// each, then one device event of 7 right and 3 up.
std::string Script() {
  std::string script = "1 key down P\n2 key up P\n";
  for (int frame = 5; frame < 15; frame++) script += std::to_string(frame) + " motion 1 1\n";
  return script + "20 mouse 7 -3\n";
}

class MouseSettings : public SettingsRun {
 protected:
  // The game headless with the script and these settings (none: --no-config).
  GameRun Play(const std::string& settings, const std::string& extra = "") {
    // RunGame starts the game in another folder and removes that folder afterwards, so the
    // settings file lives in dir_ and is named by its full path. With empty settings the file is
    // still written but not named.
    std::ofstream(dir_ + "/mouse.ini") << settings;
    const std::string config = settings.empty() ? "--no-config" : "--config " + dir_ + "/mouse.ini";
    return shell_test::RunGame(Script(), "--frames 30 " + config + " " + extra);
  }
};

TEST_F(MouseSettings, SensitivityScalesAndInversionTurnsOverTheMotionTheGameSees) {
  const struct {
    const char* settings;
    // Each value is the sum of all motion, with y turned over. Sensitivity 2 gives 10 * 2 + 7 * 2
    // = 34 and -(10 * 2 - 3 * 2) = -14. For 0.5 the expected numbers are whole counts: 5 + 3
    // right, and 5 down less 1 up, with the remaining halves not yet moved.
    double x, y;  // the paddle at the end
  } cases[] = {
      {"", 17, -7},  // 10 + 7 right; 10 down and 3 up (the paddle goes up as the mouse goes away)
      {"mouse_sensitivity = 1\nmouse_invert_y = no\n", 17, -7},
      {"mouse_sensitivity = 2\n", 34, -14},
      // Half a count each frame adds up: 8.5 right, 5 down then 1.5 up.
      {"mouse_sensitivity = 0.5\n", 8, -4},
      {"mouse_invert_y = yes\n", 17, 7},
      {"mouse_sensitivity = 2\nmouse_invert_y = yes\n", 34, 14},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.settings);
    GameRun run = Play(c.settings);
    ASSERT_EQ(run.exit_code, 0) << run.err;
    // Calling back() on an empty vector is undefined, so the test stops here when there is no
    // trace.
    ASSERT_FALSE(run.frames.empty());
    // A column missing from the trace would read as 0 through the map's operator[]. No case
    // expects 0, so that fails too.
    EXPECT_EQ(run.frames.back()["paddle_x"], c.x);
    EXPECT_EQ(run.frames.back()["paddle_y"], c.y);
  }
}

TEST_F(MouseSettings, ADemoRecordedWithSensitivityTwoReplaysTheSameWithAnySettings) {
  const std::string demo = dir_ + "/demo.txt";
  // The demo needs a full path, because the folder in which RunGame plays is deleted before it
  // returns.
  GameRun recorded = Play("mouse_sensitivity = 2\nmouse_invert_y = yes\n", "--record " + demo);
  ASSERT_EQ(recorded.exit_code, 0) << recorded.err;
  const std::string text = ReadFile(demo);
  // The script's motion of 1 1 is stored doubled and with y turned over, as 2 -2, and its 7 -3 as
  // 14 6. The demo thus holds the result of the settings and not the raw input.
  EXPECT_NE(text.find("\n5 motion 2 -2\n"), std::string::npos) << "the motion the game saw:\n" << text;
  EXPECT_NE(text.find("\n20 mouse 14 6\n"), std::string::npos) << text;
  // Neither a seed, a frame time nor a frame count is given here, so for the traces to agree these
  // must come from the demo or from the defaults.
  const std::string replay_options = "--headless --input '" + demo + "' --trace replay.tsv ";
  // If the replay applied its own settings again, sensitivity 0.5 would halve the stored motion
  // and the traces would differ.
  for (const char* settings : {"", "mouse_sensitivity = 0.5\n"}) {
    SCOPED_TRACE(settings);
    std::ofstream(dir_ + "/replay.ini") << settings;
    Outcome o = RunProgram(dir_, replay_options + (*settings ? "--config replay.ini" : "--no-config"));
    ASSERT_EQ(o.code, 0) << o.err;
    bool header = false;
    std::vector<shell_test::TraceRow> replayed =
        shell_test::ParseTrace(ReadFile(dir_ + "/replay.tsv"), header);
    // The loop indexes both lists with one counter, so their lengths must agree first.
    ASSERT_EQ(replayed.size(), recorded.frames.size());
    for (size_t i = 0; i < replayed.size(); i++) {
      // Rows are compared whole and exactly, column names included. That works for doubles because
      // both sides are parsed from text by the same ParseTrace.
      ASSERT_EQ(replayed[i], recorded.frames[i]) << "frame " << i;
    }
  }
}

}  // namespace mouse

}  // namespace
