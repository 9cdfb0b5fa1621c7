// The benchmarks' peer renderer (Mesa's llvmpipe through OpenGL) must draw
// what our board draws, or comparing their speed means nothing: a small
// frame of the game's kinds of drawing (Gouraud triangles blended and
// depth-tested, a textured character cell, a line) is recorded on our
// board, replayed through the peer, and the two pictures compared.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tests/board/board_fixture.h"

#if QTX_HAVE_PEER_GL
#include "bench/peer_gl.h"
#endif

namespace {

class PeerTest : public BoardTest {
 protected:
  void SetUp() override {}  // each test opens the board at its scale
};

// Draws the frame on our board and hands back the calls it made.
std::vector<BoardCall> DrawSmallFrame(void) {
  std::vector<BoardCall> calls;
  BoardSetRecorder(&calls);
  SetGameState();
  grBufferClear(0, 0, 0xFFFF);
  // A grey wall far away, a hidden triangle behind it, two translucent
  // triangles in front crossing each other at different depths.
  GrVertex wall[4] = {BV(40, 40, 90, 90, 90, 255, 100), BV(600, 40, 140, 140, 140, 255, 100),
                      BV(600, 440, 200, 200, 200, 255, 100), BV(40, 440, 60, 60, 60, 255, 100)};
  guDrawTriangleWithClip(&wall[0], &wall[1], &wall[2]);
  guDrawTriangleWithClip(&wall[2], &wall[3], &wall[0]);
  GrVertex hidden[3] = {BV(100, 100, 255, 0, 0, 255, 300), BV(500, 120, 255, 0, 0, 255, 300),
                        BV(300, 400, 255, 0, 0, 255, 300)};
  guDrawTriangleWithClip(&hidden[0], &hidden[1], &hidden[2]);
  GrVertex near1[3] = {BV(120.25f, 90.5f, 255, 40, 40, 128, 20),
                       BV(470.75f, 160.125f, 40, 255, 40, 200, 60),
                       BV(210.5f, 380.0625f, 40, 40, 255, 90, 30)};
  GrVertex near2[3] = {BV(180, 300, 250, 250, 0, 160, 40), BV(520, 330, 0, 250, 250, 160, 40),
                       BV(330, 60, 250, 0, 250, 160, 40)};
  guDrawTriangleWithClip(&near1[0], &near1[1], &near1[2]);
  guDrawTriangleWithClip(&near2[0], &near2[1], &near2[2]);
  GrVertex a = BV(50, 420, 0, 255, 0, 255, 5), b = BV(590, 455, 0, 255, 0, 255, 5);
  grDrawLine(&a, &b);
  // A character cell with an opaque ring and clear texels elsewhere.
  GrMipMapId_t id = AllocCharTexture();
  std::vector<uint16_t> glyph(128 * 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      float r = std::hypot(x - 63.5f, y - 63.5f);
      glyph[y * 128 + x] = r > 30 && r < 50 ? (uint16_t)(0x8000 | (31 << 10) | ((x / 4) << 5)) : 0;
    }
  guTexDownloadMipMap(id, glyph.data(), nullptr);
  SetTextState();
  guTexSource(id);
  DrawCell(260, 150, 96, 96);
  guTexSource(GR_NULL_MIPMAP_HANDLE);
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
  SetGameState();
  grBufferSwap(1);
  BoardSetRecorder(nullptr);
  return calls;
}

TEST_F(PeerTest, PictureAgreesWithOursAtEachScale) {
#if !QTX_HAVE_PEER_GL
  GTEST_SKIP() << "built without OpenGL and EGL";
#else
  for (int scale : {1, 2}) {
    SCOPED_TRACE("scale " + std::to_string(scale));
    Open(scale);
    std::vector<BoardCall> calls = DrawSmallFrame();
    Shown ours;
    ASSERT_TRUE(BoardReadFront(ours.px, ours.w, ours.h));
    std::string error;
    if (!OpenPeerGl(scale, 1, MaxOowOfCalls(calls), error)) GTEST_SKIP() << error;
    KeepPeerGlFrames(true);
    ReplayPeerGl(calls);
    std::vector<uint32_t> peer;
    int w = 0, h = 0;
    bool read = ReadPeerGlFrame(peer, w, h);
    ClosePeerGl();
    ASSERT_TRUE(read);
    ASSERT_EQ(w, ours.w);
    ASSERT_EQ(h, ours.h);
    long lit = 0, apart = 0;
    for (size_t i = 0; i < peer.size(); i++) {
      int d = 0;
      for (int shift = 0; shift < 24; shift += 8)
        d = std::max(d, std::abs((int)((ours.px[i] >> shift) & 255) - (int)((peer[i] >> shift) & 255)));
      apart += d > 4;
      lit += (ours.px[i] & 0xFFFFFF) != 0;
    }
    // Most of the screen is drawn, and only pixels along edges may differ
    // (rounding of coverage exactly on an edge, and the line's end).
    EXPECT_GT(lit, (long)peer.size() / 2);
    EXPECT_LT(apart, 40L * scale) << "pixels further apart than 4";
    // The ring of the character shows on both: red where the texel is opaque.
    int cx = (260 + 48) * scale, cy = (150 + 48 + 30) * scale;  // on the ring, above the centre
    size_t at = (size_t)(h - 1 - cy) * w + cx;
    EXPECT_GT((peer[at] >> 16) & 255, 200u);
    EXPECT_GT((ours.px[at] >> 16) & 255, 200u);
  }
#endif
}

}  // namespace
