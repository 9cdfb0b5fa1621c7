// The scene as a player sees it: short scripted games run through the real
// program, their last frames compared with golden pictures.
//
// The board draws in software and deterministically, so a frame normally
// matches its golden picture exactly. The comparison still allows a few
// pixels to differ a little, so that a change in float rounding on another
// compiler does not fail it: at most kMaxOffPixels pixels may differ by more
// than kChannelSlack in some channel. A lost ball, guide line or brick face
// changes far more than that.
//
// QTX_UPDATE_GOLDEN=1 in the environment writes the pictures afresh instead
// of comparing (look at them before committing).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/png_read.h"
#include "tests/shell_run.h"

namespace {

const int kChannelSlack = 4;
const int kMaxOffPixels = 100;

struct Picture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;
};

bool ReadPicture(const std::string& path, Picture& p) {
  return ReadPngRgb(path, p.width, p.height, p.rgb);
}

struct Game {
  const char* name;    // golden picture tests/golden/scene_NAME.png
  int frames;
  const char* script;  // --input, frame numbers from 0
};

void PrintTo(const Game& g, std::ostream* os) { *os << g.name; }

// Runs the game headless at 16 ms a frame with seed 1, plus the extra
// options, and returns its last frame, read from --screenshot.
Picture PlayGame(const Game& g, const std::string& extra = "") {
  Picture shot;
  std::string dir = shell_test::MakeFolder();
  if (dir.empty()) {
    ADD_FAILURE() << "no temporary folder";
    return shot;
  }
  std::ofstream(dir + "/input.txt") << g.script;
  shell_test::Outcome run = shell_test::RunProgram(
      dir, std::string("--headless --seed 1 --frame-ms 16 --data '") + QTX_BUILD_DATA_DIR +
               "' --frames " + std::to_string(g.frames) +
               " --input input.txt --screenshot shot.png " + extra);
  EXPECT_EQ(run.code, 0) << g.name << ": the game failed: " << run.err;
  EXPECT_TRUE(ReadPicture(dir + "/shot.png", shot)) << g.name << ": no screenshot";
  if (std::getenv("QTX_UPDATE_GOLDEN") && extra.empty())
    std::filesystem::copy_file(dir + "/shot.png",
                               std::string(QTX_SOURCE_DIR) + "/tests/golden/scene_" + g.name +
                                   ".png",
                               std::filesystem::copy_options::overwrite_existing);
  std::filesystem::remove_all(dir);
  return shot;
}

class ScriptedGame : public ::testing::TestWithParam<Game> {};

TEST_P(ScriptedGame, LastFrameMatchesItsGoldenPicture) {
  const Game& g = GetParam();
  Picture shot = PlayGame(g);
  ASSERT_EQ(shot.width, 640);
  ASSERT_EQ(shot.height, 480);
  Picture golden;
  std::string path = std::string(QTX_SOURCE_DIR) + "/tests/golden/scene_" + g.name + ".png";
  ASSERT_TRUE(ReadPicture(path, golden)) << "missing golden picture " << path;
  ASSERT_EQ(golden.width, shot.width);
  ASSERT_EQ(golden.height, shot.height);
  int off = 0, worst = 0;
  for (size_t i = 0; i < shot.rgb.size(); i += 3) {
    int d = 0;
    for (int c = 0; c < 3; c++) d = std::max(d, std::abs(shot.rgb[i + c] - golden.rgb[i + c]));
    worst = std::max(worst, d);
    off += d > kChannelSlack;
  }
  EXPECT_LE(off, kMaxOffPixels) << g.name << ": " << off
                                << " pixels differ by more than " << kChannelSlack
                                << " (largest difference " << worst << ")";
}

INSTANTIATE_TEST_SUITE_P(
    Games, ScriptedGame,
    ::testing::Values(
        // Start-up, paused, from preset 13.
        Game{"start", 1, ""},
        // Unpaused with auto-play: the ball has hit bricks, some fading.
        Game{"autoplay", 420,
             "1 key down P\n2 key up P\n3 key down C\n4 key up C\n"},
        // Every brick knocked out, half faded, seen from the next preset.
        Game{"knockout", 40,
             "1 key down P\n2 key up P\n3 key down E\n4 key up E\n5 key down R\n6 key up R\n"},
        // Riding with the ball (mode 2, eleven presses of R from 13): no
        // ball and no guide lines are drawn.
        Game{"ride", 26,
             "1 key down R\n2 key up R\n3 key down R\n4 key up R\n5 key down R\n6 key up R\n"
             "7 key down R\n8 key up R\n9 key down R\n10 key up R\n11 key down R\n"
             "12 key up R\n13 key down R\n14 key up R\n15 key down R\n16 key up R\n"
             "17 key down R\n18 key up R\n19 key down R\n20 key up R\n21 key down R\n"
             "22 key up R\n23 key down P\n24 key up P\n"}),
    [](const ::testing::TestParamInfo<Game>& info) { return std::string(info.param.name); });

// Cells drawn the same as before are kept, and in 16-bit colour only the
// changed parts of the picture are turned into the colours shown: after a
// game with the ball moving and bricks fading, the last frame is exactly
// the one drawn with every cell drawn again each frame.
TEST(KeptCells, TheLastFrameIsTheFrameWithEveryCellDrawn) {
  const Game game{"autoplay", 420, "1 key down P\n2 key up P\n3 key down C\n4 key up C\n"};
  for (const char* colour : {"", "--color16"}) {
    Picture kept = PlayGame(game, colour);
    Picture drawn = PlayGame(game, std::string(colour) + " --redraw-all");
    ASSERT_EQ(kept.width, 640) << colour;
    ASSERT_EQ(drawn.width, 640) << colour;
    EXPECT_TRUE(kept.rgb == drawn.rgb) << "kept cells differ from cells drawn again " << colour;
  }
}

}  // namespace
