// A band of rows whose drawing is the same as when it was last drawn is
// left as it is. The frames shown that way are the frames drawn in full,
// whatever changes between them: a face that moves, texels loaded anew,
// drawing in the front buffer.
#include <vector>

#include "tests/board/board_fixture.h"

namespace {

struct Step {
  int shift;       // how far the translucent face has moved
  int texels;      // which of two pictures the text's texture holds
  bool frontDraw;  // a triangle is drawn in the front buffer after the frame
};

void LoadTexels(GrMipMapId_t id, int variant) {
  std::vector<uint16_t> texels(128 * 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      bool ring = (x / 16 + y / 16) % 2 == variant;
      texels[y * 128 + x] = ring ? 0x8000 | (31 << 10) | (20 << 5) : 0;
    }
  ASSERT_TRUE(guTexDownloadMipMap(id, texels.data(), nullptr));
}

// The frame as the game draws one: the clear, then an opaque Gouraud
// triangle low down, a translucent face in the middle with a translucent
// strip across the screen over it, a text cell high up.
void DrawScene(const Step& s, GrMipMapId_t id) {
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);  // the scene's state, after the text's
  SetGameState();
  grBufferClear(0x102030, 0, 0xFFFF);
  GrVertex a = BV(10, 5, 255, 0, 0, 255), b = BV(600, 20, 0, 255, 0, 255),
           c = BV(300, 90, 0, 0, 255, 255);
  guDrawTriangleWithClip(&a, &b, &c);
  GrVertex d = BV(100.0f + s.shift, 200, 200, 200, 40, 128, 5),
           e = BV(400.0f + s.shift, 210, 200, 200, 40, 128, 5),
           f = BV(250.0f + s.shift, 262, 200, 200, 40, 128, 5);
  guDrawTriangleWithClip(&d, &e, &f);
  GrVertex g = BV(0, 236, 40, 90, 250, 100, 4), h = BV(640, 232, 40, 90, 250, 100, 4),
           k = BV(320, 250, 40, 90, 250, 100, 4);
  guDrawTriangleWithClip(&g, &h, &k);
  SetTextState();
  guTexSource(id);
  DrawCell(64, 380, 64, 64);
  SetGameState();
}

class KeptBandsTest : public BoardTest {
 protected:
  // The pictures shown by the steps (after each swap, and after drawing in
  // the front buffer).
  std::vector<Shown> Run(const std::vector<Step>& steps, bool keep, int scale, int threads) {
    OpenBoardKeeping(keep, scale, threads);
    GrMipMapId_t id = AllocCharTexture();
    int loaded = -1;
    std::vector<Shown> shown;
    for (const Step& s : steps) {
      if (s.texels != loaded) LoadTexels(id, loaded = s.texels);
      DrawScene(s, id);
      shown.push_back(SwapAndRead());
      if (s.frontDraw) {
        grRenderBuffer(GR_BUFFER_FRONTBUFFER);
        GrVertex a = BV(20, 300, 0, 255, 255, 255), b = BV(620, 310, 0, 255, 255, 255),
                 c = BV(320, 340, 0, 255, 255, 255);
        guDrawTriangleWithClip(&a, &b, &c);
        grRenderBuffer(GR_BUFFER_BACKBUFFER);
        Shown front;
        EXPECT_TRUE(BoardReadFront(front.px, front.w, front.h));
        shown.push_back(front);
      }
    }
    return shown;
  }
};

TEST_F(KeptBandsTest, FramesAreTheSameAsFramesDrawnInFull) {
  const std::vector<Step> steps = {
      {0, 0, false}, {0, 0, false}, {0, 0, false}, {0, 0, false}, {7, 0, false},
      {7, 0, false}, {0, 0, false}, {0, 0, false}, {0, 0, false}, {0, 1, false},
      {0, 1, false}, {0, 1, false}, {0, 1, true},  {0, 1, false}, {0, 1, false},
      {0, 1, false}, {0, 1, true},  {0, 1, true},  {0, 1, false}, {0, 1, false}};
  // Each way of drawing a triangle draws only the columns of the cells it
  // is asked for.
  struct Case {
    int scale, threads;
    bool reference, avx2;
  };
  const bool avx2 = g_boardUseAvx2;
  // At scale 4 the frames where a few cells change are still shared out
  // among the threads.
  for (Case c : {Case{1, 1, false, avx2}, Case{2, 3, false, avx2}, Case{4, 3, false, avx2},
                 Case{1, 1, true, avx2}, Case{1, 1, false, false}}) {
    std::vector<Shown> full = Run(steps, false, c.scale, c.threads);
    g_boardUseReference = c.reference;
    g_boardUseAvx2 = c.avx2;
    std::vector<Shown> kept = Run(steps, true, c.scale, c.threads);
    g_boardUseReference = false;
    g_boardUseAvx2 = avx2;
    ASSERT_EQ(full.size(), kept.size());
    for (size_t i = 0; i < full.size(); i++)
      EXPECT_TRUE(full[i].px == kept[i].px) << "picture " << i << " at scale " << c.scale
                                        << (c.reference ? ", reference path" : "")
                                        << (c.avx2 ? "" : ", without AVX2");
    // The steps do change the picture, or the comparison shows nothing.
    EXPECT_TRUE(full[3].px != full[4].px);
    EXPECT_TRUE(full[8].px != full[9].px);
  }
}

// A pixel set behind the board's back in the buffer about to be drawn
// survives in a cell drawn the same as in the last two frames, also beside
// a cell of its band where the drawing changed, and is drawn over there.
TEST_F(KeptBandsTest, OnlyCellsDrawnDifferentlyAreDrawnAgain) {
  for (bool keep : {true, false}) {
    g_boardConfig = BoardConfig{};
    g_boardConfig.keepUnchangedBands = keep;
    grGlideShutdown();
    grGlideInit();
    ASSERT_TRUE(grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz,
                             GR_COLORFORMAT_ARGB, GR_ORIGIN_LOWER_LEFT, 2, 1));
    SetGameState();
    GrMipMapId_t id = AllocCharTexture();
    LoadTexels(id, 0);
    for (int i = 0; i < 3; i++) {
      DrawScene({0, 0, false}, id);
      SwapAndRead();
    }
    BoardFrame& f = g_boardFrame;
    std::vector<uint32_t>& back = f.color32[f.front ^ 1];
    const uint32_t mark = 0xABCDEF;
    back[(size_t)40 * f.pitch + 320] = mark;   // in the Gouraud triangle's band
    back[(size_t)230 * f.pitch + 600] = mark;  // right of the face that moves
    back[(size_t)230 * f.pitch + 250] = mark;  // in the face
    DrawScene({3, 0, false}, id);
    Shown s = SwapAndRead();
    EXPECT_EQ(s.at(320, 40) == mark, keep) << (keep ? "kept" : "drawn in full");
    EXPECT_EQ(s.at(600, 230) == mark, keep) << "a cell the face does not reach";
    EXPECT_NE(s.at(250, 230), mark) << "the face moved: its cells are drawn again";
  }
}

}  // namespace
