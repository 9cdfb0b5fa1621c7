// The board as a whole: opening and closing, the 16-bit look, the drawn
// scale, the fast spans and the threads against the reference path, and
// the recorder with its replay.
#include "tests/board/board_fixture.h"
#include "tests/board/board_scenes.h"

namespace {

// Draws the same scene under two set-ups of the board (drawing path, thread count, or live against
// replayed) and requires equal front buffers, word for word; other tests count pixels or check
// return values. Draw is the shared step: it reopens the board with the given configuration, picks
// the path, draws the seeded scene and reads it back after a swap. Set-up has already opened a
// default board, so tests that need a closed device shut it down first. The fill and refusal tests
// use no fixture and open no board.
class BoardFrameTest : public BoardTest {
 protected:
  Shown Draw(int scale, bool color16, int threads, bool reference, unsigned seed) {
    Open(scale, color16, threads);
    // Must follow Open, which sets this flag back to false.
    g_boardUseReference = reference;
    DrawRandomScene(seed);
    return SwapAndRead();
  }
};

TEST_F(BoardFrameTest, FastSpansDrawWhatTheReferencePathDraws) {
  // Two scenes by three seeds, each drawn on three paths. A fatal failure inside the helper only
  // returns from the helper, so the wrapping macro is what ends the test at the first bad seed.
  for (auto scene : {DrawRandomScene, DrawMoreStates})
    for (unsigned seed : {1u, 2u, 3u})
      ASSERT_NO_FATAL_FAILURE(ExpectEveryPathDrawsTheSame(scene, seed));
  // DrawOnEveryPath opens its boards with the default configuration, so the 16-bit look needs its
  // own pair of pictures here.
  Shown ref16 = Draw(1, true, 1, true, 4);
  Shown fast16 = Draw(1, true, 1, false, 4);
  EXPECT_EQ(ref16.px, fast16.px);
}

TEST_F(BoardFrameTest, ThreadsDrawWhatOneThreadDraws) {
  Shown one = Draw(2, false, 1, false, 5);
  Shown many = Draw(2, false, 5, false, 5);
  EXPECT_EQ(one.px, many.px);
  Shown all = Draw(1, true, 0, false, 6);
  Shown single = Draw(1, true, 1, false, 6);
  EXPECT_EQ(all.px, single.px);
}

TEST_F(BoardFrameTest, DoubleScaleCoversFourTimesThePixels) {
  for (int scale : {1, 2, 4}) {
    Open(scale);
    // Adding blend: a pixel drawn twice becomes 0x020202 and drops out of the count below, so
    // overlaps fail as well as gaps.
    grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ONE, GR_BLEND_ZERO);
    GrVertex a = BV(10, 10, 1, 1, 1, 255), b = BV(110, 10, 1, 1, 1, 255),
             c = BV(110, 60, 1, 1, 1, 255), d = BV(10, 60, 1, 1, 1, 255);
    guDrawTriangleWithClip(&a, &b, &c);
    guDrawTriangleWithClip(&c, &d, &a);
    GrVertex p = BV(200, 300.5f, 1, 1, 1, 255), q = BV(300, 300.5f, 1, 1, 1, 255);
    grDrawLine(&p, &q);  // N pixels wide
    Shown s = SwapAndRead();
    EXPECT_EQ(s.w, 640 * scale);
    EXPECT_EQ(s.h, 480 * scale);
    EXPECT_EQ(s.Count(0x010101), (5000L + 100) * scale * scale) << scale;
  }
}

// The wide fill writes exactly its words, from every alignment and for
// every short and long length, and nothing either side of them.
TEST(BoardFillTest, WideFillWritesExactlyItsWords) {
  if (!g_boardUseAvx2) GTEST_SKIP() << "no AVX2 on this processor";
  std::vector<uint32_t> buffer(400);
  // Sixteen starts of four bytes each step through a whole 64 bytes, so every word alignment
  // occurs wherever the vector's storage begins. The furthest write ends at 15 + 257 = 272,
  // leaving 128 words behind it to show an overrun.
  for (size_t start = 0; start < 16; start++)
    for (size_t n : {0, 1, 7, 8, 9, 15, 16, 31, 32, 33, 40, 63, 64, 65, 100, 257}) {
      // Refilled each time, so words left by the previous length cannot pass for this one's.
      std::fill(buffer.begin(), buffer.end(), 0xDEADBEEFu);
      FillBoardAvx2(buffer.data() + start, n, 0x00123456u);
      for (size_t i = 0; i < buffer.size(); i++) {
        bool inside = i >= start && i < start + n;
        ASSERT_EQ(buffer[i], inside ? 0x00123456u : 0xDEADBEEFu) << start << " " << n << " " << i;
      }
    }
}

TEST_F(BoardFrameTest, ClearWorksAtTheDrawnSize) {
  Open(3);
  grBufferClear(0x123456, 0, 0xFFFF);
  Shown s = SwapAndRead();
  EXPECT_EQ(s.Count(0x123456), 1920L * 1440);
}

TEST_F(BoardFrameTest, Color16DithersAFlatColourAroundIt) {
  Open(1, true);
  GrVertex a = BV(0, 0, 100, 150, 77, 255), b = BV(640, 0, 100, 150, 77, 255),
           c = BV(0, 480, 100, 150, 77, 255);
  guDrawTriangleWithClip(&a, &b, &c);
  Shown s = SwapAndRead();
  // Over each 4x4 block the 565 values average to the 8-bit colour.
  for (int by = 0; by < 40; by += 4) {
    double r = 0, g = 0, bl = 0;
    std::vector<uint32_t> seen;
    for (int y = by; y < by + 4; y++)
      for (int x = 0; x < 4; x++) {
        r += s.R(x, y), g += s.G(x, y), bl += s.B(x, y);
        seen.push_back(s.at(x, y));
      }
    // Green has six bits to red's and blue's five, so its steps are finer and its tolerance
    // tighter.
    EXPECT_NEAR(r / 16, 100, 3);
    EXPECT_NEAR(g / 16, 150, 2);
    EXPECT_NEAR(bl / 16, 77, 3);
    std::sort(seen.begin(), seen.end());
    // unique drops only neighbouring repeats, hence the sort; what remains is the number of
    // different colours in the block, and a flat one would give 1.
    EXPECT_GT(std::unique(seen.begin(), seen.end()) - seen.begin(), 1) << "no dither";
  }
  // Pure black and white are kept exact.
  grBufferClear(0xFFFFFF, 0, 0xFFFF);
  s = SwapAndRead();
  EXPECT_EQ(s.Count(0xFFFFFF), 640L * 480);
  ExpectGolden(Draw(1, true, 1, false, 9), "board_color16");
}

TEST_F(BoardFrameTest, DrawingGoesToTheFrontBufferWhenAsked) {
  grRenderBuffer(GR_BUFFER_FRONTBUFFER);
  grBufferClear(0x00FF00, 0, 0xFFFF);
  Shown s;
  // Read without a swap, since a swap would bring the back buffer forward.
  ASSERT_TRUE(BoardReadFront(s.px, s.w, s.h));
  EXPECT_EQ(s.Count(0x00FF00), 640L * 480);
  // The back buffer is untouched and shows after the swap.
  s = SwapAndRead();
  EXPECT_EQ(s.Count(0), 640L * 480);
}

TEST_F(BoardFrameTest, RecordedCallsReplayToTheSamePicture) {
  std::vector<BoardCall> calls;
  // Recording starts after set-up has opened the board, so the list holds the scene and its swap
  // but not the opening state; the Open before the replay supplies that again.
  BoardSetRecorder(&calls);
  DrawRandomScene(11);
  grBufferSwap(1);
  BoardSetRecorder(nullptr);
  Shown original;
  ASSERT_TRUE(BoardReadFront(original.px, original.w, original.h));
  ASSERT_GT(calls.size(), 300u);
  EXPECT_EQ(calls.front().kind(), BoardCall::kTriangle);
  EXPECT_EQ(calls.back().kind(), BoardCall::kBufferSwap);
  bool sawDownload = false;
  for (const BoardCall& c : calls)
    if (c.kind() == BoardCall::kTexDownload)
      sawDownload = c.Get<BoardCall::TexDownload>().src.size() == 128 * 128;
  EXPECT_TRUE(sawDownload);

  Open();
  AllocCharTexture();  // the replay's textures get other handles
  // The last recorded call is the swap, so the replayed picture is already in front and is read
  // directly.
  BoardReplay(calls);
  Shown again;
  ASSERT_TRUE(BoardReadFront(again.px, again.w, again.h));
  EXPECT_EQ(original.px, again.px);
}

TEST_F(BoardFrameTest, RecorderCapturesCallsAlsoWithTheDeviceClosed) {
  grGlideShutdown();
  std::vector<BoardCall> calls;
  BoardSetRecorder(&calls);
  // Twelve different numbers, so a mixed-up vertex or field shows in the checks below.
  GrVertex a = BV(1, 2, 3, 4, 5, 6), b = BV(7, 8, 9, 10, 11, 12);
  grDrawLine(&a, &b);
  grDepthMask(FXFALSE);
  grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE,
                       GR_BLEND_ZERO);
  BoardSetRecorder(nullptr);
  grDepthMask(FXTRUE);  // not recorded
  ASSERT_EQ(calls.size(), 3u);
  EXPECT_EQ(calls[0].kind(), BoardCall::kLine);
  EXPECT_EQ(calls[0].Get<BoardCall::Line>().v2.x, 7);
  EXPECT_EQ(calls[0].Get<BoardCall::Line>().v1.a, 6);
  EXPECT_EQ(calls[1].kind(), BoardCall::kDepthMask);
  EXPECT_EQ(calls[1].Get<BoardCall::DepthMask>().enable, FXFALSE);
  EXPECT_EQ(calls[2].kind(), BoardCall::kAlphaBlendFunction);
  EXPECT_EQ(calls[2].Get<BoardCall::AlphaBlendFunction>().rgb_df, GR_BLEND_ONE_MINUS_SRC_ALPHA);
}

TEST_F(BoardFrameTest, DeviceLifeFollowsTheConfiguration) {
  grGlideShutdown();
  // Window events are answered before the library starts.
  EXPECT_TRUE(grSstControl(GR_CONTROL_RESIZE));
  EXPECT_TRUE(grSstControl(GR_CONTROL_MOVE));
  GrHwConfiguration hw;
  g_boardConfig.boards = 0;
  EXPECT_FALSE(grSstQueryHardware(&hw));
  g_boardConfig.boards = 2;
  EXPECT_TRUE(grSstQueryHardware(&hw));
  EXPECT_EQ(hw.num_sst, 2);
  EXPECT_EQ(hw.SSTs[0].type, GR_SSTTYPE_VOODOO);
  g_boardConfig.busy = true;
  grGlideInit();
  EXPECT_FALSE(grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                            GR_ORIGIN_LOWER_LEFT, 1, 1));
  g_boardConfig.busy = false;
  // The same call succeeds once busy is cleared, without another grGlideInit: a refused open
  // leaves the library ready for a new try.
  EXPECT_TRUE(grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
                           GR_ORIGIN_LOWER_LEFT, 1, 1));
  EXPECT_TRUE(grSstControl(GR_CONTROL_DEACTIVATE));
  EXPECT_TRUE(grSstControl(GR_CONTROL_ACTIVATE));
  grGlideShutdown();
}

#ifndef NDEBUG
// Each statement runs in a child process that must die with a matching message, so the test run
// itself goes on. No board is open here, so the refusal cannot depend on one.
TEST(BoardDeathTest, DebugBuildsRefuseUnknownStateValues) {
  EXPECT_DEATH(grDepthBufferFunction(42), "grDepthBufferFunction refuses the value 42");
  EXPECT_DEATH(grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, 9, GR_BLEND_ONE, GR_BLEND_ZERO),
               "refuses");
  EXPECT_DEATH(guColorCombineFunction(77), "guColorCombineFunction refuses");
  EXPECT_DEATH(grDepthBufferMode(GR_DEPTHBUFFER_ZBUFFER), "grDepthBufferMode refuses");
}
#endif

}  // namespace
