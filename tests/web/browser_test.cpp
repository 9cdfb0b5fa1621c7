// The page in headless Chromium, driven over the DevTools protocol
// (drive.mjs), against the native program: the same pictures, the same
// controls, the same frames from the same demo, in both directions.
// Skipped where the browser build (tools/web-build) or its client
// (tools/web-deps) is not there; ./test makes both.
#include <dirent.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/png_read.h"
#include "tests/shell_run.h"
#include "tests/xvfb_fixture.h"

namespace {
using shell_test::ReadFile;

const std::string kSite = QTX_SOURCE_DIR "/build-web";
const std::string kDriver = QTX_SOURCE_DIR "/tests/web/drive.mjs";

bool Exists(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0;
}

// What one run of the page told and showed.
struct PageRun {
  bool driven = false;  // the driver ran to its end
  std::string dir;      // its files: canvas.png, screenshot.png, ...
  std::string exit_code, console, trace, demo, notice, lock, log;
  std::string state;  // window.quibbletronix at the end, without its big fields
};

std::vector<uint32_t> Pixels(const std::string& path, int& width, int& height) {
  std::vector<uint32_t> pixels;
  if (!ReadPngPixels(path, PNG_FORMAT_BGRA, width, height, pixels)) pixels.clear();
  for (uint32_t& p : pixels) p &= 0x00FFFFFF;
  return pixels;
}

// The two pictures have the same size and every pixel the same colour.
void ExpectSamePicture(const std::string& a, const std::string& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::vector<uint32_t> pa = Pixels(a, wa, ha), pb = Pixels(b, wb, hb);
  ASSERT_FALSE(pa.empty()) << a;
  ASSERT_FALSE(pb.empty()) << b;
  ASSERT_EQ(wa, wb);
  ASSERT_EQ(ha, hb);
  long differ = 0;
  for (size_t i = 0; i < pa.size(); i++) differ += pa[i] != pb[i];
  EXPECT_EQ(differ, 0) << a << " and " << b << " differ in " << differ << " pixels";
}

// The canvas shows the frame `b` with the pause's hint over it: the same
// pixels but in the hint's line below the middle, and other ones there.
void ExpectThePictureWithTheHint(const std::string& a, const std::string& b) {
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::vector<uint32_t> pa = Pixels(a, wa, ha), pb = Pixels(b, wb, hb);
  ASSERT_FALSE(pa.empty()) << a;
  ASSERT_FALSE(pb.empty()) << b;
  ASSERT_EQ(wa, wb);
  ASSERT_EQ(ha, hb);
  const int top = ha * 2 / 3, bottom = top + 40;
  long outside = 0, inside = 0;
  for (size_t i = 0; i < pa.size(); i++) {
    const int y = static_cast<int>(i / wa);
    (y >= top && y < bottom ? inside : outside) += pa[i] != pb[i];
  }
  EXPECT_EQ(outside, 0) << a << " and " << b << " differ away from the hint";
  EXPECT_GT(inside, 500) << "the hint over " << a;
}

class Page : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Exists(kSite + "/index.html") || !Exists(QTX_SOURCE_DIR "/tests/web/node_modules")) {
      GTEST_SKIP() << "no browser build or client: run tools/web-build and tools/web-deps";
    }
    if (!Exists("/usr/bin/chromium")) GTEST_SKIP() << "no chromium";
    site_ = shell_test::MakeFolder();
    ASSERT_FALSE(site_.empty());
    // The page's files (all but the build trees), and beside them what a
    // test fetches.
    DIR* folder = opendir(kSite.c_str());
    ASSERT_NE(folder, nullptr);
    while (dirent* entry = readdir(folder)) {
      const std::string name = entry->d_name;
      if (name == "." || name == ".." || name.rfind("cmake", 0) == 0) continue;
      ASSERT_EQ(symlink((kSite + "/" + name).c_str(), (site_ + "/" + name).c_str()), 0);
    }
    closedir(folder);
  }
  void TearDown() override {
    for (const PageRun& run : runs_) shell_test::RemoveFolder(run.dir);
    shell_test::RemoveFolder(site_);
  }

  void AddFile(const std::string& name, const std::string& text) {
    std::ofstream(site_ + "/" + name, std::ios::binary) << text;
  }

  // Runs the page with the query (its options) and the driver's steps,
  // the driver with the environment's `settings` ("DISPLAY=:5") if given.
  PageRun Drive(const std::string& query, const std::string& steps, const std::string& settings = "") {
    PageRun run;
    run.dir = shell_test::MakeFolder();
    std::string command = settings + " timeout 200 node '" + kDriver + "' '" + site_ + "' '" + query + "' '" +
                          run.dir + "' " + steps + " > '" + run.dir + "/driver.txt' 2>&1";
    run.driven = std::system(command.c_str()) == 0;
    run.exit_code = ReadFile(run.dir + "/exit-code");
    run.console = ReadFile(run.dir + "/console.txt");
    run.trace = ReadFile(run.dir + "/trace.txt");
    run.demo = ReadFile(run.dir + "/demo.txt");
    run.notice = ReadFile(run.dir + "/notice.txt");
    run.lock = ReadFile(run.dir + "/lock.txt");
    run.state = ReadFile(run.dir + "/state.json");
    run.log = ReadFile(run.dir + "/driver.txt") + ReadFile(run.dir + "/page-log.txt");
    runs_.push_back(run);
    return run;
  }

  // The run was driven to its end, ended with `code`, and its notice on
  // the page says `message`.
  static void ExpectTheEndAndNotice(const PageRun& page, const char* code, const std::string& message) {
    ASSERT_TRUE(page.driven) << page.log;
    EXPECT_EQ(page.exit_code, code);
    EXPECT_NE(page.notice.find(message), std::string::npos) << page.notice;
  }

  // The stored native demo replays to its trace and last frame in both
  // modules, with threads (the isolated page) and without; `browser`: the
  // driver's steps of the browser ("firefox "), Chromium's when empty.
  void ExpectTheStoredDemoInBothModules(const std::string& browser) {
    const std::string demo = QTX_SOURCE_DIR "/tests/demos/headless";
    AddFile("headless.txt", ReadFile(demo + ".txt"));
    for (const char* steps : {"end", "not-isolated end"}) {
      SCOPED_TRACE(browser + steps);
      PageRun page = Drive("headless&input=headless.txt&trace&screenshot", browser + steps);
      ASSERT_TRUE(page.driven) << page.log;
      EXPECT_EQ(page.exit_code, "0");
      EXPECT_TRUE(page.trace == ReadFile(demo + ".tsv")) << "the trace differs";
      ExpectSamePicture(page.dir + "/screenshot.png", demo + ".png");
    }
  }

  // Runs the native program headless in a folder of its own with the
  // options; the folder is kept until the test ends.
  std::string Native(const std::string& options, const std::string& input = "") {
    std::string dir = shell_test::MakeFolder();
    if (!input.empty()) std::ofstream(dir + "/input.txt", std::ios::binary) << input;
    shell_test::Outcome o = shell_test::RunProgram(dir, "--headless " + options);
    EXPECT_EQ(o.code, 0) << o.err;
    PageRun run;
    run.dir = dir;
    runs_.push_back(run);
    return dir;
  }

  std::string site_;
  std::vector<PageRun> runs_;
};

// Column `name` of every row of a trace.
std::vector<std::string> Column(const std::string& trace, const std::string& name) {
  std::vector<std::string> lines = SplitLines(trace), values;
  if (lines.empty()) return values;
  std::vector<std::string> head;
  std::istringstream words(lines[0]);
  for (std::string w; std::getline(words, w, '\t');) head.push_back(w);
  size_t column = std::find(head.begin(), head.end(), name) - head.begin();
  for (size_t i = 1; i < lines.size(); i++) {
    std::istringstream row(lines[i]);
    std::string w;
    for (size_t c = 0; c <= column && std::getline(row, w, '\t'); c++) {
    }
    values.push_back(w);
  }
  return values;
}

TEST_F(Page, TheStartViewIsTheNativeStartViewPixelForPixel) {
  // Shown at its own size, the canvas holds the frame as it is.
  // The words over it are the canvas's only, never in the frame.
  PageRun page = Drive("seed=3&frame-ms=16&frames=40&screenshot", "'canvas 640 480' end snap");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0");
  std::string native = Native("--seed 3 --frame-ms 16 --frames 40 --screenshot start.png");
  ExpectSamePicture(page.dir + "/screenshot.png", native + "/start.png");
  ExpectThePictureWithTheHint(page.dir + "/canvas.png", native + "/start.png");
  EXPECT_EQ(page.lock, "");  // nobody clicked: the pointer is the player's
  PageRun bare =
      Drive("seed=3&frame-ms=16&frames=40&no-hints", "'canvas 640 480' end snap");
  ASSERT_TRUE(bare.driven) << bare.log;
  ExpectSamePicture(bare.dir + "/canvas.png", native + "/start.png");
}

// F1 shows the key list over the canvas (the upper half, where the hint
// never is) and never reaches the game: the demo holds no F1.
TEST_F(Page, F1ShowsTheKeysOverTheCanvas) {
  PageRun page = Drive("seed=3&frame-ms=16&frames=90&record",
                       "'canvas 640 480' 'frames 20' 'key F1' 'wait 300' snap end");
  ASSERT_TRUE(page.driven) << page.log;
  std::string native = Native("--seed 3 --frame-ms 16 --frames 90 --screenshot start.png");
  int wa = 0, ha = 0, wb = 0, hb = 0;
  std::vector<uint32_t> canvas = Pixels(page.dir + "/canvas.png", wa, ha);
  std::vector<uint32_t> frame = Pixels(native + "/start.png", wb, hb);
  ASSERT_EQ(wa, wb);
  ASSERT_EQ(ha, hb);
  long upper = 0;
  for (size_t i = 0; i < canvas.size() / 2; i++) upper += canvas[i] != frame[i];
  EXPECT_GT(upper, 5000) << "the key list";
  EXPECT_EQ(page.demo.find("F1"), std::string::npos) << page.demo;
}

TEST_F(Page, PAndCPlayAndTheTraceIsTheNativeOne) {
  // P resumes the paused game, C hands the paddle to auto-play; the virtual
  // clock makes the run the native run of the same keys at the same passes.
  // A seed beyond what a 32-bit long holds (a demo may carry any unsigned one).
  PageRun page = Drive("seed=4000000005&frame-ms=16&frames=400&trace&record",
                       "'frames 20' 'key KeyP' 'frames 60' 'key KeyC' end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0");
  std::vector<std::string> pause = Column(page.trace, "pause"), comp = Column(page.trace, "comp");
  ASSERT_GT(pause.size(), 300u) << page.trace.substr(0, 500);
  EXPECT_EQ(pause.front(), "1");
  EXPECT_EQ(pause.back(), "0");
  EXPECT_EQ(comp.front(), "0");
  EXPECT_EQ(comp.back(), "1");
  // The demo the page recorded replays natively to the page's trace.
  std::string native = Native("--input input.txt --trace trace.tsv", page.demo);
  EXPECT_TRUE(ReadFile(native + "/trace.tsv") == page.trace) << "the native replay differs";
}

TEST_F(Page, AClickTakesThePointerAndTheMouseMovesThePaddle) {
  PageRun page = Drive("seed=7&frame-ms=16&frames=200&trace",
                       "'frames 20' 'key KeyP' click 'wait 200' snap 'move 60 0' 'move 60 0' "
                       "'move 0 40' end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.lock, "screen");
  std::vector<std::string> x = Column(page.trace, "paddle_x"), y = Column(page.trace, "paddle_y");
  ASSERT_FALSE(x.empty());
  EXPECT_EQ(x.front(), "0.000000");
  EXPECT_NE(x.back(), "0.000000") << "the paddle did not move";
  EXPECT_NE(y.back(), "0.000000") << "the paddle did not move up or down";
}

// Escape ends the pointer lock, which is the window's focus loss: the game
// that plays pauses, and the demo holds the pause; the native replay of it
// pauses there too.
TEST_F(Page, ThePointerLockEndedPausesTheGame) {
  PageRun page = Drive("seed=7&frame-ms=16&frames=200&trace&record",
                       "'frames 20' 'key KeyP' click 'wait 200' 'frames 60' unlock 'wait 200' end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0");
  std::vector<std::string> pause = Column(page.trace, "pause");
  ASSERT_GT(pause.size(), 100u);
  EXPECT_EQ(pause[40], "0") << "P plays";
  EXPECT_EQ(pause.back(), "1") << "the lock's end paused the game";
  const size_t out = page.demo.find(" focus out\n");
  ASSERT_NE(out, std::string::npos) << page.demo;
  EXPECT_NE(page.demo.find(" pause\n", out), std::string::npos) << page.demo;
  const std::string native = shell_test::MakeFolder();
  std::ofstream(native + "/demo.txt") << page.demo;
  ASSERT_EQ(shell_test::RunProgram(native, "--headless --no-config --input demo.txt --trace t.tsv")
                .code,
            0);
  EXPECT_EQ(Column(ReadFile(native + "/t.tsv"), "pause"), pause) << "the native replay's pauses";
  shell_test::RemoveFolder(native);
}

TEST_F(Page, OShowsTheConsole) {
  PageRun page = Drive("seed=3&frame-ms=16&frames=90",
                       "'canvas 640 480' 'frames 20' 'key KeyO' 'wait 300' snap end");
  ASSERT_TRUE(page.driven) << page.log;
  int w = 0, h = 0;
  std::vector<uint32_t> console = Pixels(page.dir + "/canvas.png", w, h);
  ASSERT_EQ(w, 640);
  long white = 0, ink = 0;
  for (uint32_t p : console) {
    white += p == 0xFFFFFF;
    ink += p == 0x000000;
  }
  // White paper with the lines printed at start-up in black.
  EXPECT_GT(white, w * h / 2);
  EXPECT_GT(ink, 200);
  EXPECT_NE(page.console.find("ugh: 1\n"), std::string::npos) << page.console.substr(0, 300);
}

TEST_F(Page, AStoredNativeDemoReplaysToItsTraceAndLastFrame) { ExpectTheStoredDemoInBothModules(""); }

// A whole number field of the state's JSON ("drawingThreads":4), or -1.
int StateNumber(const std::string& state, const std::string& field) {
  size_t at = state.find("\"" + field + "\":");
  return at == std::string::npos ? -1 : std::atoi(state.c_str() + at + field.size() + 3);
}

TEST_F(Page, FourDrawingThreadsInAnIsolatedPageDrawTheOneThreadPicture) {
  // The isolated page runs the module with threads, and the frames of the
  // start (the whole screen drawn) are shared out; any other page draws on
  // its one thread. Either way the picture is the native one-thread one.
  struct Case {
    const char* steps;
    const char* threaded;
    int least, most;  // threads that drew
  } cases[] = {
      {"end", "\"threaded\":true", 2, 4},
      {"not-isolated end", "\"threaded\":false", 1, 1},
  };
  std::string native = Native("--seed 3 --frame-ms 16 --frames 40 --threads 1 --screenshot s.png");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    PageRun page = Drive("headless&seed=3&frame-ms=16&frames=40&threads=4&screenshot", c.steps);
    ASSERT_TRUE(page.driven) << page.log;
    EXPECT_EQ(page.exit_code, "0") << page.log;
    EXPECT_NE(page.state.find(c.threaded), std::string::npos) << page.state;
    int drew = StateNumber(page.state, "drawingThreads");
    EXPECT_GE(drew, c.least) << page.state;
    EXPECT_LE(drew, c.most) << page.state;
    ExpectSamePicture(page.dir + "/screenshot.png", native + "/s.png");
  }
}

TEST_F(Page, AMessageBoxIsANoticeOnThePage) {
  // No board: the game says so in a message box, and goes on without its display.
  ExpectTheEndAndNotice(Drive("seed=3&boards=0&frames=30", "end"), "0", "Try this again when you have a");
}

TEST_F(Page, AFileThePageNeedsIsNamedWhenMissing) {
  ASSERT_EQ(unlink((site_ + "/data").c_str()), 0);
  ExpectTheEndAndNotice(Drive("seed=3", "end"), "1",
                        "The page is missing a file of the game: data/0.pcx: 404");
}

TEST_F(Page, ABadOptionShowsItsMessageAndEndsWithCode2) {
  struct Case {
    const char* query;
    const char* message;
  } cases[] = {
      {"bogus", "quibbletronix: unknown option \"--bogus\" (try --help)"},
      {"seed=x", "quibbletronix: bad value for --seed: \"x\" (try --help)"},
      {"seed=%zz", "quibbletronix: bad value for --seed: \"%zz\" (try --help)"},
      {"headless&input=missing.txt", "missing.txt"},
      // A folder, named as natively (the page's own data/, its own folder, the root).
      {"headless&input=data/", "cannot read the input file \"data/\": it is a folder"},
      {"headless&input=data", "cannot read the input file \"data\": it is a folder"},
      {"headless&input=./", "cannot read the input file \"./\": it is a folder"},
      {"headless&input=/", "cannot read the input file \"/\": it is a folder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.query);
    ExpectTheEndAndNotice(Drive(c.query, "end"), "2", c.message);
  }
}

TEST_F(Page, AScriptAsLargeAsTheReaderTakesPlaysAndOneByteMoreIsRefused) {
  // 256 MB, the most the reader takes: the keys of the run, then lines of
  // a frame the run never reaches (each an event the reader holds: some
  // 3 GB of the page's memory while it reads them), a comment to the size.
  const std::string keys = "0 key down P\n1 key up P\n20 key down C\n21 key up C\n";
  const size_t most = size_t{256} << 20;
  std::string script = keys;
  const std::string never = "999 mouse 100 -100\n";
  while (script.size() + never.size() < most - 2) script += never;
  script += "#" + std::string(most - script.size() - 2, 'x') + "\n";
  ASSERT_EQ(script.size(), most);
  AddFile("largest.txt", script);
  script += "\n";
  AddFile("over.txt", script);
  script = std::string();
  std::string native = Native("--seed 3 --frame-ms 16 --frames 30 --input input.txt --trace t.tsv", keys);
  PageRun page = Drive("headless&seed=3&frame-ms=16&frames=30&input=largest.txt&trace", "end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0") << page.notice;
  EXPECT_TRUE(page.trace == ReadFile(native + "/t.tsv")) << "the trace differs";
  ExpectTheEndAndNotice(Drive("headless&seed=3&frames=30&input=over.txt", "end"), "2",
                        "\"over.txt\": it is larger than the 268435456 bytes it may have");
}

// The page's sound: its audio context is made at the first click or key
// (browsers let no page sound before), and the sound file of a run is the native
// replay's of the page's demo, byte for byte.
TEST_F(Page, TheFirstClickStartsTheSoundAndTheSoundFileIsTheNativeOne) {
  PageRun silent = Drive("seed=7&frame-ms=16&frames=60", "'frames 40' end");
  ASSERT_TRUE(silent.driven) << silent.log;
  EXPECT_NE(silent.state.find("\"audioContext\":\"none\""), std::string::npos) << silent.state;

  PageRun page = Drive("seed=7&frame-ms=16&frames=600&record&audio-out",
                       "'frames 20' click 'wait 300' 'key KeyP' end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0");
  EXPECT_NE(page.state.find("\"audioContext\":\"running\""), std::string::npos) << page.state;
  const std::string wav = ReadFile(page.dir + "/sound.wav");
  ASSERT_GT(wav.size(), 44u + 4u * 48 * 16 * 500);
  std::string native = Native("--input input.txt --audio-out sound.wav", page.demo);
  EXPECT_TRUE(ReadFile(native + "/sound.wav") == wav) << "the native replay's sound differs";
}

}  // namespace

namespace {

// One JSON line of look.txt: a field's text ("true", "12", "\"screen\"").
std::string Field(const std::string& line, const std::string& name) {
  size_t at = line.find("\"" + name + "\":");
  if (at == std::string::npos) return "";
  at += name.size() + 3;
  size_t end = line[at] == '"' ? line.find('"', at + 1) + 1 : line.find_first_of(",}", at);
  return line.substr(at, end - at);
}

TEST_F(Page, TheWordsComeBeforeTheFirstClickAndClickToPlayTakesThePointer) {
  // O shows the console, which gives the pointer back: "click to play"
  // again, and after U a click takes it again.
  PageRun page = Drive("seed=3&frame-ms=16",
                       "'frames 5' look click 'wait 300' look 'key KeyO' 'wait 300' look 'key KeyU' "
                       "'wait 300' click 'wait 300' look");
  ASSERT_TRUE(page.driven) << page.log;
  std::vector<std::string> looks = SplitLines(ReadFile(page.dir + "/look.txt"));
  ASSERT_EQ(looks.size(), 4u);
  for (const char* words : {"Quibbletronix", "Click to play", "Controls", "plays and pauses",
                            "steers the paddle", "Esc", "F1", "Source", "Licence", "Settings"}) {
    EXPECT_NE(looks[0].find(words), std::string::npos) << words << " in " << looks[0];
  }
  // The page can be installed: a favicon, and a manifest with the game's icons.
  EXPECT_EQ(Field(looks[0], "favicon"), "\"image/x-icon\"");
  EXPECT_EQ(Field(looks[0], "manifest"), "\"Quibbletronix index.html standalone 3\"");
  struct Expected {
    const char* click_to_play;
    const char* lock;
  } expected[] = {{"true", "\"\""}, {"false", "\"screen\""}, {"true", "\"\""}, {"false", "\"screen\""}};
  for (size_t i = 0; i < looks.size(); i++) {
    SCOPED_TRACE(looks[i].substr(0, 200));
    EXPECT_EQ(Field(looks[i], "loading"), "false");
    EXPECT_EQ(Field(looks[i], "clickToPlay"), expected[i].click_to_play);
    EXPECT_EQ(Field(looks[i], "lock"), expected[i].lock);
  }
}

TEST_F(Page, AfterQTheEndNoticeShowsTheScoreAndPlayAgainStartsANewGame) {
  // Auto-play scores; Q ends the game; Play again starts the next, whose
  // frames count again from the start.
  PageRun page = Drive("seed=3&frame-ms=16&trace",
                       "'frames 5' 'key KeyP' 'key KeyC' 'frames 600' 'key KeyQ' 'wait 500' look "
                       "play-again 'frames 20' look");
  ASSERT_TRUE(page.driven) << page.log;
  std::vector<std::string> looks = SplitLines(ReadFile(page.dir + "/look.txt"));
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(Field(looks[0], "end"), "true") << looks[0];
  EXPECT_EQ(Field(looks[0], "ended"), "true");
  EXPECT_NE(looks[0].find("Game over"), std::string::npos);
  // The score is the game's at its last frame.
  std::vector<std::string> score = Column(ReadFile(page.dir + "/look-trace.txt"), "score");
  ASSERT_FALSE(score.empty());
  EXPECT_NE(score.back(), "0") << "auto-play did not score";
  EXPECT_EQ(Field(looks[0], "score"), "\"" + score.back() + "\"");
  EXPECT_EQ(Field(looks[1], "end"), "false") << looks[1];
  EXPECT_EQ(Field(looks[1], "ended"), "false");
  int frame = std::atoi(Field(looks[1], "frame").c_str());
  EXPECT_GE(frame, 20);
  EXPECT_LT(frame, 600) << "the new game's frames did not start again";
  EXPECT_NE(page.state.find("\"games\":2"), std::string::npos) << page.state;
  // The game's end is no error of the page (the module's exit, thrown from
  // a pass the browser resumed, is the page's to take).
  EXPECT_EQ(ReadFile(page.dir + "/page-log.txt").find("error:"), std::string::npos)
      << ReadFile(page.dir + "/page-log.txt");
}

TEST_F(Page, TheBrowsersKeysStayTheBrowsersAndCtrlStillSlowsTheCamera) {
  // Headless Chromium acts on no key sent over the DevTools protocol
  // (neither reloads on F5 nor opens a tab on Ctrl+T; the test in a window,
  // below, shows F5 and Ctrl+R acted on), so what shows that
  // the browser has its key is that the page left it alone: not taken
  // from the browser (its default not prevented) and not the game's (R's
  // view unchanged). Ctrl with the camera's keys and the game's own keys
  // are taken.
  const char* const browsers[] = {"F5", "Control+KeyR", "Control+KeyW", "Control+KeyT", "Control+KeyL",
                                  "F11", "F12", "Control+Shift+KeyI", "Meta+KeyR", "Alt+KeyR"};
  const char* const games[] = {"Control+ArrowUp", "Control+KeyZ", "KeyR"};
  std::string steps = "'frames 5'";
  for (const char* keys : browsers) steps += std::string(" 'press ") + keys + "'";
  for (const char* keys : games) steps += std::string(" 'frames 10' 'press ") + keys + "'";
  PageRun page = Drive("seed=3&frame-ms=16&trace", steps + " 'frames 10' 'key KeyQ' end");
  ASSERT_TRUE(page.driven) << page.log;
  std::vector<std::string> said = SplitLines(ReadFile(page.dir + "/keys.txt"));
  ASSERT_EQ(said.size(), std::size(browsers) + std::size(games));
  for (size_t i = 0; i < said.size(); i++) {
    bool browser = i < std::size(browsers);
    EXPECT_EQ(said[i], std::string(browser ? browsers[i] : games[i - std::size(browsers)]) +
                           (browser ? " left" : " taken"));
  }
  // The view changed once (R), and the camera moved (Ctrl+Up).
  std::vector<std::string> mode = Column(page.trace, "mode"), pitch = Column(page.trace, "cam_pitch"),
                           y = Column(page.trace, "cam_y");
  ASSERT_FALSE(mode.empty());
  int changes = 0;
  for (size_t i = 1; i < mode.size(); i++) changes += mode[i] != mode[i - 1];
  EXPECT_EQ(changes, 1);
  EXPECT_TRUE(pitch.front() != pitch.back() || y.front() != y.back()) << "Ctrl+Up did not move the camera";
}

TEST_F(Page, ATapPlaysADragSteersTwoFingersTurnTheCameraAndTheDemoReplaysNatively) {
  // And the page's buttons press the game's other keys.
  PageRun page = Drive("seed=7&frame-ms=16&frames=200&trace&record",
                       "touch 'frames 10' tap 'frames 30' 'drag 80 0' 'frames 80' 'drag2 60 30' "
                       "'frames 150' 'page-key KeyC' end");
  ASSERT_TRUE(page.driven) << page.log;
  std::vector<std::string> pause = Column(page.trace, "pause"), x = Column(page.trace, "paddle_x"),
                           yaw = Column(page.trace, "cam_yaw");
  ASSERT_GT(pause.size(), 100u);
  EXPECT_EQ(pause.front(), "1");
  EXPECT_EQ(pause.back(), "0") << "the tap did not play";
  EXPECT_EQ(x.front(), "0.000000");
  EXPECT_NE(x.back(), "0.000000") << "the drag did not steer";
  EXPECT_NE(yaw.front(), yaw.back()) << "two fingers did not turn the camera";
  // The page's Auto-play button is the C key.
  std::vector<std::string> comp = Column(page.trace, "comp");
  EXPECT_EQ(comp.front(), "0");
  EXPECT_EQ(comp.back(), "1") << "the page's button did not press C";
  // The touch came as the mouse and the keys: the demo replays natively.
  std::string native = Native("--input input.txt --trace trace.tsv", page.demo);
  EXPECT_TRUE(ReadFile(native + "/trace.tsv") == page.trace) << "the native replay differs";
}

TEST_F(Page, ASettingOfThePanelIsKeptAndChangesTheRunAsTheNativeFileDoes) {
  // 16-bit colour, set in the panel and kept over a reload, draws the
  // picture that the same key of a native settings file draws.
  PageRun page = Drive("seed=3&frame-ms=16&frames=40&screenshot", "'canvas 640 480' 'setting color16 yes' reload end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0");
  std::string native = Native("--seed 3 --frame-ms 16 --frames 40 --screenshot s.png --config s.ini");
  std::ofstream(native + "/s.ini") << "color16 = yes\n";
  ASSERT_EQ(shell_test::RunProgram(native, "--headless --seed 3 --frame-ms 16 --frames 40 "
                                           "--screenshot s16.png --config s.ini").code, 0);
  ExpectSamePicture(page.dir + "/screenshot.png", native + "/s16.png");
  // And it is not the picture of the defaults.
  int w = 0, h = 0;
  EXPECT_NE(Pixels(page.dir + "/screenshot.png", w, h), Pixels(native + "/s.png", w, h));
}

TEST_F(Page, AStoredDemoReplaysTheSameWhateverTheSettings) {
  const std::string demo = QTX_SOURCE_DIR "/tests/demos/headless";
  AddFile("headless.txt", ReadFile(demo + ".txt"));
  PageRun page = Drive("headless&input=headless.txt&trace",
                       "'setting mouse_sensitivity 3' 'setting mouse_invert_y yes' 'setting aa 2' "
                       "'setting fit stretch' reload end");
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(page.exit_code, "0");
  EXPECT_TRUE(page.trace == ReadFile(demo + ".tsv")) << "the trace differs";
}

// Chromium takes br (on http://127.0.0.1 as on https): the page's files
// come as their brotli copies, to a browser that takes only gzip as the
// gzip ones, to one that takes neither as they are; the module runs from
// each (the page's first pass).
TEST_F(Page, TheModuleComesCompressedWhenAsked) {
  struct Case {
    const char* steps;
    const char* module;
    const char* coding;
  } cases[] = {
      {"'frames 5'", "quibbletronix-threads.wasm", "br"},
      {"not-isolated 'frames 5'", "quibbletronix.wasm", "br"},
      {"'accept-encoding gzip' 'frames 5'", "quibbletronix-threads.wasm", "gzip"},
      {"'accept-encoding identity' 'frames 5'", "quibbletronix-threads.wasm", "none"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.steps);
    PageRun page = Drive("seed=3&frame-ms=16", c.steps);
    ASSERT_TRUE(page.driven) << page.log;
    std::vector<std::string> sent = SplitLines(ReadFile(page.dir + "/encodings.txt"));
    for (const std::string file : {"index.html", "page.js", c.module}) {
      EXPECT_NE(std::find(sent.begin(), sent.end(), file + " " + c.coding), sent.end()) << file;
    }
    // What came over the line against the files' own bytes.
    const std::string load = ReadFile(page.dir + "/load.txt");
    const long bytes = std::atol(Field(load, "bytes").c_str()), content = std::atol(Field(load, "content").c_str());
    ASSERT_GT(content, 500000) << load;
    if (std::string(c.coding) == "none") {
      EXPECT_EQ(bytes, content) << load;
    } else {
      EXPECT_LT(bytes * 2, content) << load;
    }
  }
}

TEST_F(Page, OnceOpenedThePageLoadsAndPlaysWithTheServerStopped) {
  PageRun page = Drive("seed=3&frame-ms=16&trace",
                       "'frames 5' offline-ready stop-server reload 'key KeyP' 'frames 60' look");
  ASSERT_TRUE(page.driven) << page.log;
  std::vector<std::string> looks = SplitLines(ReadFile(page.dir + "/look.txt"));
  ASSERT_EQ(looks.size(), 1u);
  EXPECT_EQ(Field(looks[0], "ended"), "false") << looks[0];
  EXPECT_GE(std::atoi(Field(looks[0], "frame").c_str()), 60) << looks[0];
}

}  // namespace

namespace {

TEST_F(Page, OnlyTheChangedRectanglesOnTheCanvasMakeTheWholePicture) {
  // A demo of a moving camera, ball and paddle replayed in the window:
  // the canvas, given only each frame's changed rectangles, ends as the
  // canvas given every cell of every frame.
  AddFile("moves.txt", ReadFile(QTX_SOURCE_DIR "/tests/demos/headless.txt"));
  std::vector<uint32_t> canvases[2];
  int w = 0, h = 0;
  for (int all = 0; all < 2; all++) {
    PageRun page = Drive(std::string("input=moves.txt") + (all ? "&redraw-all" : ""),
                         "'canvas 640 480' end snap");
    ASSERT_TRUE(page.driven) << page.log;
    EXPECT_EQ(page.exit_code, "0");
    canvases[all] = Pixels(page.dir + "/canvas.png", w, h);
    ASSERT_EQ(w, 640);
  }
  long differ = 0;
  for (size_t i = 0; i < canvases[0].size(); i++) differ += canvases[0][i] != canvases[1][i];
  EXPECT_EQ(differ, 0);
}

// The page in another browser's engine: Firefox ESR (over WebDriver BiDi)
// replays the stored demo in both modules to its trace and last frame, and
// a player's game goes from the words before the first click to the end
// notice and the next game.
TEST_F(Page, InFirefoxAStoredDemoReplaysAndAGameGoesFromTheFirstClickToPlayAgain) {
  if (!Exists("/usr/bin/firefox-esr")) GTEST_SKIP() << "no firefox-esr (tools/setup)";
  ExpectTheStoredDemoInBothModules("firefox ");
  PageRun page = Drive("seed=3&frame-ms=16",
                       "firefox 'frames 5' look click 'wait 300' look 'key KeyP' 'key KeyC' 'frames 300' "
                       "'key KeyQ' 'wait 500' look play-again 'frames 20' look");
  ASSERT_TRUE(page.driven) << page.log;
  std::vector<std::string> looks = SplitLines(ReadFile(page.dir + "/look.txt"));
  ASSERT_EQ(looks.size(), 4u);
  for (const char* words : {"Click to play", "plays and pauses", "Settings"}) {
    EXPECT_NE(looks[0].find(words), std::string::npos) << words << " in " << looks[0];
  }
  EXPECT_EQ(Field(looks[0], "clickToPlay"), "true");
  EXPECT_EQ(Field(looks[1], "clickToPlay"), "false");
  EXPECT_EQ(Field(looks[1], "lock"), "\"screen\"");
  EXPECT_EQ(Field(looks[2], "end"), "true") << looks[2];
  EXPECT_NE(looks[2].find("Game over"), std::string::npos);
  EXPECT_EQ(Field(looks[3], "end"), "false") << looks[3];
  EXPECT_GE(std::atoi(Field(looks[3], "frame").c_str()), 20);
}

// In a window of the X server, with its real key events (headless Chromium
// acts on no key sent over the DevTools protocol, as the browser's own keys
// are not the page's): F5 and Ctrl+R load the page again by a reload, P is
// the game's and reloads nothing, F11 gives the window the whole screen.
TEST_F(Page, InAWindowF5AndCtrlRReloadThePageAndPPlays) {
  xvfb_test::Display display("1600x1200");
  SKIP_WITHOUT_DISPLAY(display);
  xvfb_test::WindowManager manager(display);  // the full screen is the window manager's
  if (!manager.running()) GTEST_SKIP() << "needs openbox (tools/setup)";
  PageRun page = Drive("seed=3&frame-ms=16&trace",
                       "window 'frames 5' 'xkey F5' 'frames 5' 'xkey Control+KeyR' 'frames 5' "
                       "'xkey KeyP' 'frames 60' 'xkey F11' 'xkey KeyQ' end",
                       "DISPLAY=" + display.name());
  ASSERT_TRUE(page.driven) << page.log;
  EXPECT_EQ(SplitLines(ReadFile(page.dir + "/keys.txt")),
            (std::vector<std::string>{"F5 reloaded 800x600", "Control+KeyR reloaded 800x600",
                                      "KeyP taken 800x600", "F11 left 1600x1200", "KeyQ taken 1600x1200"}));
  // The keys reached the game of the page loaded last: P played, Q ended it.
  EXPECT_EQ(page.exit_code, "0");
  std::vector<std::string> pause = Column(page.trace, "pause");
  ASSERT_GT(pause.size(), 60u);
  EXPECT_EQ(pause.front(), "1");
  EXPECT_EQ(pause.back(), "0");
}

}  // namespace
