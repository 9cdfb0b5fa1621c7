// With every cell drawn, a band's depth is drawn in rows of the thread's
// own and written to the depth buffer only when something reads it there:
// drawing that does not clear the depth first, a texture loaded anew whose
// texels decided where depth was written, the buffers laid out anew (and
// never from textures that are gone). What
// the next frame shows is then what it shows with the depth buffer drawn
// all along (as it is while cells are kept).
#include <vector>

#include "tests/board/board_fixture.h"

namespace {

// Texels of a 128x128 texture: squares of 16 opaque and clear ones, or all
// opaque.
void LoadSquares(GrMipMapId_t id, bool allOpaque) {
  std::vector<uint16_t> texels(128 * 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      bool opaque = allOpaque || (x / 16 + y / 16) % 2 == 0;
      texels[y * 128 + x] = opaque ? 0x8000 | (31 << 10) : 0;
    }
  ASSERT_TRUE(guTexDownloadMipMap(id, texels.data(), nullptr));
}

// What comes between the frame that draws a near face and the next one,
// which draws a far face over the whole screen without clearing the depth.
enum Between { kNothing, kColourOnlyClear, kTexelsLoaded, kLaidOutAnew, kOpenedAgain };

struct Case {
  const char* name;
  Between between;
  int threads;
};

class DepthRowsTest : public BoardTest, public ::testing::WithParamInterface<Case> {
 protected:
  // The second frame as shown, drawn with or without the cells kept.
  Shown Run(bool keep) {
    const Case& c = GetParam();
    OpenBoardKeeping(keep, 1, c.threads);
    GrMipMapId_t id = AllocCharTexture();
    LoadSquares(id, false);
    // The near face: text whose clear texels fail the alpha test and so
    // leave the depth as it was.
    grBufferClear(0x000040, 0, 0xFFFF);
    SetTextState();
    guTexSource(id);
    grAlphaTestFunction(GR_CMP_GREATER);
    DrawCell(100, 100, 256, 256, 2.0f);
    guColorCombineFunction(GR_COLORCOMBINE_ITRGB);  // the scene's state, after the text's
    SetGameState();
    SwapAndRead();
    switch (c.between) {
      case kNothing: break;
      case kColourOnlyClear:
        grDepthMask(FXFALSE);
        grBufferClear(0x400000, 0, 0xFFFF);
        grDepthMask(FXTRUE);
        break;
      case kTexelsLoaded: LoadSquares(id, true); break;
      case kLaidOutAnew: g_boardConfig.scale = 2; break;
      case kOpenedAgain: ReopenBoard(); break;
    }
    GrVertex a = BV(-10, -10, 0, 255, 0, 255, 20), b = BV(1300, -10, 0, 255, 0, 255, 20),
             d = BV(-10, 1000, 0, 255, 0, 255, 20);
    guDrawTriangleWithClip(&a, &b, &d);
    return SwapAndRead();
  }
};

TEST_P(DepthRowsTest, TheNextFrameSeesTheDepthTheFrameBeforeLeft) {
  Shown kept = Run(true), drawn = Run(false);
  ASSERT_EQ(kept.px, drawn.px);
  // The far face is hidden behind the near one's opaque texels (half the
  // cell's), and shows through its clear ones, but for a depth buffer laid
  // out anew.
  long green = kept.Count(0x00FF00), all = (long)kept.w * kept.h, cell = 256 * 256;
  if (GetParam().between == kLaidOutAnew || GetParam().between == kOpenedAgain) {
    EXPECT_EQ(green, all);
  } else {
    EXPECT_LT(green, all - cell / 4);
    EXPECT_GT(green, all - cell * 3 / 4);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Board, DepthRowsTest,
    ::testing::Values(Case{"NothingBetween", kNothing, 1}, Case{"ColourOnlyClear", kColourOnlyClear, 1},
                      Case{"TexelsLoaded", kTexelsLoaded, 1}, Case{"LaidOutAnew", kLaidOutAnew, 1},
                      Case{"OpenedAgain", kOpenedAgain, 1},
                      Case{"NothingBetweenOnFourThreads", kNothing, 4},
                      Case{"TexelsLoadedOnFourThreads", kTexelsLoaded, 4}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

}  // namespace
