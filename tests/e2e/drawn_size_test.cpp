// The board draws at the fitted size of the program's window (headless:
// its window in memory): each fit mode, --scale fixing the size as it
// always did, --aa keeping it; a resize between frames keeps the game and
// draws at the new size from the next frame.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "tests/png_read.h"
#include "tests/shell_run.h"

namespace {

// A headless run's last frame (--screenshot) and its trace.
struct Picture {
  int code = -1;
  int w = 0, h = 0;
  std::vector<uint32_t> px;
  std::string trace, err;
};

// With `settings`, the run reads them as its settings file (settings.ini).
Picture RunAndShoot(const std::string& options, const std::string& script = "",
                    const std::string& settings = "") {
  Picture p;
  std::string dir = shell_test::MakeFolder();
  std::ofstream(dir + "/input.txt") << script;
  std::ofstream(dir + "/settings.ini") << settings;
  shell_test::Outcome o = shell_test::RunProgram(
      dir, "--headless --frames 40 --frame-ms 20 --seed 3 --input input.txt --trace trace.tsv "
           "--screenshot shot.png " + options);
  p.code = o.code, p.err = o.err;
  if (!ReadPngPixels(dir + "/shot.png", PNG_FORMAT_BGRA, p.w, p.h, p.px)) p.w = p.h = 0;
  p.trace = shell_test::ReadFile(dir + "/trace.tsv");
  shell_test::RemoveFolder(dir);
  return p;
}

TEST(DrawnSize, TheBoardDrawsAtTheFittedSizeOfTheWindow) {
  const struct {
    const char* options;
    int w, h;
    const char* settings = "";
  } cases[] = {
      {"", 640, 480},
      {"--size 900x400", 533, 400},
      {"--size 1440x1080 --fit aspect", 1440, 1080},
      {"--size 1400x1000 --fit integer", 1280, 960},
      {"--size 900x400 --fit stretch", 900, 400},
      {"--size 900x400 --scale 2", 1280, 960},  // the scale fixes the size
      {"--size 900x400 --aa 2", 533, 400},
      // The settings file's scale: 2 to 4 fix the size, 1 leaves it free.
      {"--size 900x400 --config settings.ini", 1280, 960, "scale = 2\n"},
      {"--size 900x400 --config settings.ini", 533, 400, "scale = 1\n"},
  };
  for (const auto& c : cases) {
    Picture p = RunAndShoot(c.options, "", c.settings);
    EXPECT_EQ(p.code, 0) << c.options << ": " << p.err;
    EXPECT_EQ(p.w, c.w) << c.options;
    EXPECT_EQ(p.h, c.h) << c.options;
  }
}

TEST(DrawnSize, HeadlessFramesReachNoWindowSoTheirIntervalsAreNotMeasured) {
  Picture p = RunAndShoot("--frame-stats");
  EXPECT_EQ(p.code, 0);
  EXPECT_NE(p.err.find("frame intervals: too few frames were shown in a window"), std::string::npos)
      << p.err;
}

TEST(DrawnSize, AResizeBetweenFramesKeepsTheGameAndDrawsAtTheNewSize) {
  // Resized in frame 10 to 1000x600; the same game as one in that window
  // from the start: the same trace and the same last picture, at 800x600.
  const char* play = "2 key down C\n3 key up C\n";
  Picture resized = RunAndShoot("", std::string(play) + "10 size 1000 600\n");
  Picture big = RunAndShoot("--size 1000x600", play);
  ASSERT_EQ(resized.code, 0) << resized.err;
  EXPECT_EQ(resized.w, 800);
  EXPECT_EQ(resized.h, 600);
  EXPECT_TRUE(resized.trace == big.trace) << "the resize changed the game";
  EXPECT_TRUE(resized.px == big.px) << "the picture after the resize differs";
  // And back: the picture of a game that never left 640x480.
  Picture back = RunAndShoot("", std::string(play) + "10 size 1000 600\n20 size 640 480\n");
  Picture small = RunAndShoot("", play);
  EXPECT_EQ(back.w, 640);
  EXPECT_TRUE(back.px == small.px);
}

}  // namespace
