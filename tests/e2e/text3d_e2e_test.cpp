// The on-screen text through the real program: the score and the pause
// sign in the start-up screenshot, the score after a cleared brick, and
// start-up ending when a character picture is missing or broken.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "tests/png_read.h"
#include "tests/shell_run.h"
#include "tests/game/text3d_fixture.h"

namespace {

struct Frame {
  int w = 0, h = 0;
  std::vector<uint32_t> rgb;  // 0x00RRGGBB, top row first
  uint32_t At(int x, int y) const { return rgb[(size_t)y * w + x]; }
};

Frame ReadPng(const std::string& path) {
  Frame f;
  if (!ReadPngWords(path, f.w, f.h, f.rgb)) return Frame();
  for (uint32_t& p : f.rgb) p &= 0xFFFFFF;
  return f;
}

// The gold pixels of one 32 by 32 cell of the score row.
std::vector<bool> ScoreCell(const Frame& f, int cell) {
  std::vector<bool> mask;
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 32; x++) mask.push_back(Gold(f.At(32 * cell + x, y)));
  return mask;
}

int Count(const std::vector<bool>& mask) { return (int)std::count(mask.begin(), mask.end(), true); }

// Gold strokes crossed along the middle row of a score cell.
int Strokes(const Frame& f, int cell) {
  return GoldStrokes(f.rgb, f.w, 32 * cell, 32 * cell + 32, 16);
}

// The share of the pause picture's opaque texels that the centre of the
// screen shows in their own colour; only texels amid their like count, as
// the filter blends the others with their neighbours.
double PauseSignShown(const Frame& f) {
  PcxRead pause = ReadCaptured(std::string(QTX_BUILD_DATA_DIR) + "/paused.pcx");
  EXPECT_EQ(pause.ok, 1);
  auto amidLike = [&](int row, int col) {
    for (int dy = -1; dy <= 1; dy++)
      for (int dx = -1; dx <= 1; dx++)
        if (pause.pix[(row + dy) * 128 + col + dx] != pause.pix[row * 128 + col]) return false;
    return true;
  };
  int opaque = 0, shown = 0;
  for (int row = 1; row < 127 && pause.ok; row++)
    for (int col = 1; col < 127; col++) {
      uint16_t t = pause.pix[row * 128 + col];
      if (!(t & 0x8000) || !amidLike(row, col)) continue;
      opaque++;
      int r = (t >> 10) & 31, g = (t >> 5) & 31, b = t & 31;
      uint32_t p = f.At(256 + col, 176 + row);
      shown += std::abs(Red(p) - (r << 3 | r >> 2)) < 24 &&
               std::abs(Green(p) - (g << 3 | g >> 2)) < 24 &&
               std::abs(Blue(p) - (b << 3 | b >> 2)) < 24;
    }
  return opaque ? (double)shown / opaque : 0;
}

class TextEndToEnd : public ScratchDirTest {
 protected:
  // Runs the game headless in the scratch folder; its messages come with
  // its console lines.
  shell_test::Outcome Run(const std::string& options, const std::string& script = "") {
    std::ofstream("input.txt") << script;
    return shell_test::RunProgram(
        ".", "--headless --frame-ms 20 --seed 1 --input input.txt " + options, "", true);
  }
};

}  // namespace

TEST_F(TextEndToEnd, StartUpShowsTheScoreAndThePauseSign) {
  shell_test::Outcome run = Run("--frames 3 --screenshot shot.png");
  ASSERT_EQ(run.code, 0) << run.out;
  Frame f = ReadPng("shot.png");
  ASSERT_EQ(f.w, 640);
  ASSERT_EQ(f.h, 480);
  // "     0": five empty cells, then the digit with its hole.
  for (int cell = 0; cell < 5; cell++) EXPECT_EQ(Count(ScoreCell(f, cell)), 0) << cell;
  EXPECT_GT(Count(ScoreCell(f, 5)), 100);
  EXPECT_EQ(Strokes(f, 5), 2);
  EXPECT_GT(PauseSignShown(f), 0.99);
}

TEST_F(TextEndToEnd, AClearedBrickAfterUnpausingReads100) {
  // Unpause and let the paddle follow the ball; the first brick falls
  // within a second at this seed.
  shell_test::Outcome run = Run("--frames 60 --screenshot shot.png --trace trace.tsv",
                                "0 key down P\n1 key up P\n2 key down C\n3 key up C\n");
  ASSERT_EQ(run.code, 0) << run.out;
  std::string trace = shell_test::ReadFile("trace.tsv");
  std::vector<std::string> lines = SplitLines(trace);
  ASSERT_GT(lines.size(), 1u);
  std::istringstream head(lines[0]), last(lines.back());
  std::string name, value;
  while (std::getline(head, name, '\t') && std::getline(last, value, '\t') && name != "score") {
  }
  ASSERT_EQ(name, "score");
  ASSERT_EQ(value, "100");

  Frame f = ReadPng("shot.png");
  ASSERT_EQ(f.w, 640);
  // "   100": three empty cells, a 1 (one stroke), two alike 0s (two each).
  for (int cell = 0; cell < 3; cell++) EXPECT_EQ(Count(ScoreCell(f, cell)), 0) << cell;
  EXPECT_EQ(Strokes(f, 3), 1);
  EXPECT_EQ(Strokes(f, 4), 2);
  EXPECT_EQ(ScoreCell(f, 4), ScoreCell(f, 5));
  EXPECT_NE(ScoreCell(f, 3), ScoreCell(f, 4));
  EXPECT_GT(Count(ScoreCell(f, 3)), 50);
  EXPECT_LT(PauseSignShown(f), 0.2);  // running: no pause sign
}

TEST_F(TextEndToEnd, AMissingOrBrokenPictureEndsStartUp) {
  struct Case {
    const char* picture;
    Bytes replacement;  // empty: the picture is missing
    const char* line;   // the console line that says why
  } cases[] = {
      {"3.pcx", {}, "data/3.pcx"},
      {"paused.pcx", SolidPcx({.xmax = 31, .ymax = 31}, {0, 0, 0}),
       "data/paused.pcx is 32 by 32 pixels, not 128 by 128"},
  };
  for (const Case& c : cases) {
    std::filesystem::remove_all("data");
    CopyCharPictures("data", c.picture);
    if (!c.replacement.empty()) WriteBytes(std::string("data/") + c.picture, c.replacement);

    shell_test::Outcome run = Run("--frames 3 --data data");
    EXPECT_NE(run.code, 0) << c.picture;
    EXPECT_NE(run.out.find(std::string(c.line) + "\n"), std::string::npos) << run.out;
  }
}
