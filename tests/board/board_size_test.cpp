// The board at any drawn size and with samples: the game's 640x480 screen
// mapped onto a grid that is no whole multiple of it, against the
// reference path; no seams or gaps there; lines and text cells at the
// scaled width; the mean of a pixel's samples; the 16-bit look with
// samples; a change of size between frames that keeps the board's state.
#include "tests/board/board_fixture.h"
#include "tests/board/board_scenes.h"

namespace {

class BoardSizeTest : public BoardTest {
 protected:
  // Opens the board drawing at width by height with samples N by N.
  void OpenSized(int width, int height, int samples = 1, bool color16 = false, int threads = 1) {
    width_ = width, height_ = height, samples_ = samples;
    Open(1, color16, threads);
  }
};

// Blending that adds one to each covered point: the picture counts the
// times each was drawn.
void SetCountingState(void) {
  grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO);
  grDepthBufferMode(GR_DEPTHBUFFER_DISABLE);
}

// The whole screen as a mesh of triangles whose shared corners lie at odd
// places (not on the grid's sixteenths once mapped), each drawn once.
void DrawJitteredMesh(void) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> jitter(-9, 9);
  const int kCols = 23, kRows = 17;
  float xs[kRows + 1][kCols + 1], ys[kRows + 1][kCols + 1];
  for (int j = 0; j <= kRows; j++)
    for (int i = 0; i <= kCols; i++) {
      bool edgeX = i == 0 || i == kCols, edgeY = j == 0 || j == kRows;
      xs[j][i] = 640.0f * i / kCols + (edgeX ? 0 : std::round(jitter(rng) * 16) / 16 + 0.03125f);
      ys[j][i] = 480.0f * j / kRows + (edgeY ? 0 : std::round(jitter(rng) * 16) / 16 + 0.03125f);
    }
  for (int j = 0; j < kRows; j++)
    for (int i = 0; i < kCols; i++) {
      GrVertex a = BV(xs[j][i], ys[j][i], 1, 1, 1, 255);
      GrVertex b = BV(xs[j][i + 1], ys[j][i + 1], 1, 1, 1, 255);
      GrVertex c = BV(xs[j + 1][i + 1], ys[j + 1][i + 1], 1, 1, 1, 255);
      GrVertex d = BV(xs[j + 1][i], ys[j + 1][i], 1, 1, 1, 255);
      guDrawTriangleWithClip(&a, &b, &c);
      guDrawTriangleWithClip(&c, &d, &a);
    }
}

TEST_F(BoardSizeTest, ASceneAtANonIntegerSizeIsWhatTheReferencePathDraws) {
  width_ = 1440, height_ = 1080;
  for (auto scene : {DrawRandomScene, DrawMoreStates})
    ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(scene, 11));
  // Stretched to another shape, and with samples.
  width_ = 1000, height_ = 333;
  ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(DrawMoreStates, 12));
  width_ = 700, height_ = 525, samples_ = 3;
  ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(DrawRandomScene, 13));
}

TEST_F(BoardSizeTest, The16BitLookOnEveryPathIsTheReferencePathsPicture) {
  color16_ = true;
  for (auto scene : {DrawRandomScene, DrawMoreStates})
    ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(scene, 17));
  width_ = 1440, height_ = 1080;
  ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(DrawMoreStates, 18));
}

TEST_F(BoardSizeTest, ThreadsDrawWhatOneThreadDrawsAtANonIntegerSize) {
  auto draw = [&](int samples, bool color16, int threads) {
    OpenSized(1440, 1080, samples, color16, threads);
    DrawRandomScene(14);
    return SwapAndRead().px;
  };
  for (int samples : {1, 2})
    for (bool color16 : {false, true})
      EXPECT_EQ(draw(samples, color16, 1), draw(samples, color16, 3)) << samples << color16;
}

TEST_F(BoardSizeTest, MeshCoversEveryPointOnceAtANonIntegerSizeAndWithSamples) {
  struct Case {
    int w, h, samples;
  } cases[] = {{1440, 1080, 1}, {1440, 1080, 2}, {1001, 767, 3}, {1920, 1080, 1}};
  for (const Case& c : cases) {
    OpenSized(c.w, c.h, c.samples);
    SetCountingState();
    DrawJitteredMesh();
    Shown s = SwapAndRead();
    ASSERT_EQ(s.w, c.w);
    ASSERT_EQ(s.h, c.h);
    // A point drawn twice or never would make its pixel's mean differ.
    EXPECT_EQ(s.Count(0x010101), (long)c.w * c.h) << c.w << "x" << c.h << " samples " << c.samples;
  }
}

// The points whose centres lie inside x0..x1 by y0..y1 (in drawn pixels)
// have `inside`, all others `outside`.
void ExpectBox(const Shown& s, double x0, double x1, double y0, double y1, uint32_t inside,
               uint32_t outside = 0) {
  long wrong = 0, in = 0;
  for (int y = 0; y < s.h; y++)
    for (int x = 0; x < s.w; x++) {
      bool within = x + 0.5 > x0 && x + 0.5 < x1 && y + 0.5 > y0 && y + 0.5 < y1;
      in += within;
      wrong += s.at(x, y) != (within ? inside : outside);
    }
  EXPECT_GT(in, 0);
  EXPECT_EQ(wrong, 0) << "box " << x0 << ".." << x1 << " by " << y0 << ".." << y1;
}

TEST_F(BoardSizeTest, LinesAreAsWideAsOneOfTheGamesPixels) {
  // 4:3 at 2.25 drawn pixels a game pixel, and stretched: 3 across, 2.25 up.
  for (int width : {1440, 1920}) {
    double kx = width / 640.0, ky = 1080 / 480.0;
    OpenSized(width, 1080);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    GrVertex a = BV(200, 300.5f, 255, 255, 255, 255), b = BV(300, 300.5f, 255, 255, 255, 255);
    grDrawLine(&a, &b);  // a row of the game's: ky drawn pixels tall
    Shown s = SwapAndRead();
    ExpectBox(s, 200 * kx, 300 * kx, 300.5 * ky - ky / 2, 300.5 * ky + ky / 2, 0xFFFFFF);
    grBufferClear(0, 0, 0xFFFF);
    GrVertex c = BV(100.2f, 50.1f, 255, 255, 255, 255), d = BV(100.2f, 150.1f, 255, 255, 255, 255);
    grDrawLine(&c, &d);  // a column: kx wide
    s = SwapAndRead();
    ExpectBox(s, 100.2 * kx - kx / 2, 100.2 * kx + kx / 2, 50.1 * ky, 150.1 * ky, 0xFFFFFF);
  }
}

TEST_F(BoardSizeTest, TextCellsTakeTheirScaledPlaceAndSize) {
  OpenSized(1440, 1080);
  GrMipMapId_t id = AllocCharTexture();
  std::vector<uint16_t> white(128 * 128, 0xFFFF);
  guTexDownloadMipMap(id, white.data(), nullptr);
  SetTextState();
  guTexSource(id);
  DrawCell(12, 400, 32, 32);  // 72 by 72 drawn pixels from 27, 900
  Shown s = SwapAndRead();
  ExpectBox(s, 27, 99, 900, 972, 0xFFFFFF);
  EXPECT_EQ(s.Count(0xFFFFFF), 72L * 72);
}

TEST_F(BoardSizeTest, AHalfCoveredPixelShowsTheMeanOfItsSamples) {
  // A white rectangle over black ends inside pixel column 10; its samples
  // there are covered in columns of 1/N: k of N of them give the rounded
  // mean (255 k N + N N / 2) / (N N).
  struct Case {
    int samples;
    float right;  // the rectangle's right edge, in the game's pixels
    int mean;
  } cases[] = {{2, 10.5f, 128}, {3, 10.4f, 85}, {3, 10.7f, 170}, {4, 10.3f, 64}, {4, 10.5f, 128}};
  for (const Case& c : cases) {
    OpenSized(640, 480, c.samples);
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
    GrVertex a = BV(2, 2, 255, 255, 255, 255), b = BV(c.right, 2, 255, 255, 255, 255),
             d = BV(c.right, 20, 255, 255, 255, 255), e = BV(2, 20, 255, 255, 255, 255);
    guDrawTriangleWithClip(&a, &b, &d);
    guDrawTriangleWithClip(&d, &e, &a);
    Shown s = SwapAndRead();
    ASSERT_EQ(s.w, 640);
    EXPECT_EQ(s.at(9, 10), 0xFFFFFFu) << c.samples;
    EXPECT_EQ(s.at(10, 10), 0x010101u * c.mean) << c.samples << " samples, edge " << c.right;
    EXPECT_EQ(s.at(11, 10), 0u);
  }
}

TEST_F(BoardSizeTest, The16BitLookKeepsItsDitherWithSamples) {
  // Flat colours with samples are dithered where they are shown: the same
  // picture as without them (the pattern is not averaged away). The left
  // half is a rectangle whose edges lie between pixels.
  auto flat = [&](int samples) {
    OpenSized(1440, 1080, samples, true);
    grBufferClear(0x648C4D, 0, 0xFFFF);
    GrVertex a = BV(0, 0, 30, 200, 90, 255), b = BV(320, 0, 30, 200, 90, 255),
             c = BV(320, 480, 30, 200, 90, 255), d = BV(0, 480, 30, 200, 90, 255);
    guDrawTriangleWithClip(&a, &b, &c);
    guDrawTriangleWithClip(&c, &d, &a);
    return SwapAndRead();
  };
  Shown plain = flat(1), sampled = flat(2);
  EXPECT_EQ(plain.px, sampled.px);
  EXPECT_GT(sampled.Count(plain.px[0]), 0);
  EXPECT_LT(sampled.Count(plain.px[0]), 1440L * 1080 / 2) << "no dither";
}

TEST_F(BoardSizeTest, ASizeThatIsAWholeMultipleIsTheScalesPicture) {
  Open(2);
  DrawMoreStates(15);
  Shown scaled = SwapAndRead();
  OpenSized(1280, 960);
  DrawMoreStates(15);
  EXPECT_EQ(SwapAndRead().px, scaled.px);
  OpenSized(640, 480);
  DrawMoreStates(15);
  Shown one = SwapAndRead();
  width_ = height_ = 0;
  Open(1);
  DrawMoreStates(15);
  EXPECT_EQ(SwapAndRead().px, one.px);
}

// The board's state a frame draws with: the text's render state and a
// texture of a rule of its texels in it.
void LoadTextState(void) {
  GrMipMapId_t id = AllocCharTexture();
  std::vector<uint16_t> px(128 * 128);
  for (size_t i = 0; i < px.size(); i++) px[i] = (uint16_t)(0x8000 | ((i * 2654435761u) >> 9));
  guTexDownloadMipMap(id, px.data(), nullptr);
  SetTextState();
  guTexSource(id);
}

void DrawCells(void) {
  grBufferClear(0x203040, 0, 0xFFFF);
  DrawCell(10, 400, 32, 32);
  DrawCell(200.3f, 150.7f, 128, 128, 0.5f);
}

TEST_F(BoardSizeTest, ANewSizeTakesEffectBetweenFramesAndKeepsTheState) {
  // What a fresh board draws at each size.
  auto fresh = [&](int w, int h) {
    OpenSized(w, h);
    LoadTextState();
    DrawCells();
    return SwapAndRead();
  };
  Shown at640 = fresh(640, 480), at1440 = fresh(1440, 1080);
  OpenSized(640, 480);
  LoadTextState();
  DrawCells();
  grBufferSwap(1);
  BoardSetDrawnSize(1440, 1080);
  Shown before;
  ASSERT_TRUE(BoardReadFront(before.px, before.w, before.h));
  EXPECT_EQ(before.w, 640) << "the frame shown keeps its size until the next is drawn";
  EXPECT_EQ(before.px, at640.px);
  int w, h;
  BoardDrawnSize(w, h);
  EXPECT_EQ(w * 10000 + h, 1440 * 10000 + 1080);
  // Drawn again without the state's set-up: the texture and the render
  // state carried over.
  DrawCells();
  Shown after = SwapAndRead();
  EXPECT_EQ(after.w, 1440);
  EXPECT_EQ(after.px, at1440.px);
  BoardSetDrawnSize(640, 480);
  DrawCells();
  EXPECT_EQ(SwapAndRead().px, at640.px);
}

}  // namespace
