// The board's textures: memory, the text state's texel colour and alpha,
// bilinear filtering and wrap.
#include "tests/board/board_fixture.h"

namespace {

const uint16_t kOpaqueRed = 0x8000 | (31 << 10);
const uint16_t kOpaqueBlue = 0x8000 | 31;

// A 128x128 picture whose texel in column x of row y is texel(x, y).
template <typename Texel>
std::vector<uint16_t> MakePicture(Texel texel) {
  std::vector<uint16_t> px(128 * 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) px[y * 128 + x] = texel(x, y);
  return px;
}

// The left half opaque red, the right half clear (the reader stores white
// as 0: transparent).
std::vector<uint16_t> HalfRed(void) {
  return MakePicture([](int x, int) { return x < 64 ? kOpaqueRed : 0; });
}

TEST_F(BoardTest, TextCellShowsOpaqueTexelsAndLeavesTransparentOnes) {
  grBufferClear(0x204060, 0, 0xFFFF);
  GrMipMapId_t id = AllocCharTexture();
  ASSERT_NE(id, GR_NULL_MIPMAP_HANDLE);
  std::vector<uint16_t> px = HalfRed();
  for (int y = 10; y < 12; y++)  // a blue block near the first scan line
    for (int x = 10; x < 12; x++) px[y * 128 + x] = kOpaqueBlue;
  ASSERT_TRUE(guTexDownloadMipMap(id, px.data(), nullptr));
  SetTextState();
  guTexSource(id);
  DrawCell(100, 100, 256, 256);  // two screen pixels per texel
  guTexSource(GR_NULL_MIPMAP_HANDLE);
  Shown s = SwapAndRead();
  EXPECT_EQ(s.at(150, 200), 0xFF0000u);  // left half: the texel replaces the screen
  EXPECT_EQ(s.at(300, 200), 0x204060u);  // right half: transparent, the screen stays
  // Texel rows 10 and 11 lie near the cell's top: the first scan line is at the top.
  EXPECT_EQ(s.at(100 + 21, 100 + 256 - 22), 0x0000FFu);
  ExpectGolden(s, "board_text_cell");
}

TEST_F(BoardTest, BilinearFilteringBlendsAcrossATexelEdge) {
  GrMipMapId_t id = AllocCharTexture();
  std::vector<uint16_t> px =
      MakePicture([](int x, int) { return x < 64 ? kOpaqueRed : kOpaqueBlue; });
  ASSERT_TRUE(guTexDownloadMipMap(id, px.data(), nullptr));
  SetTextState();
  guTexSource(id);
  DrawCell(0, 0, 512, 256);  // four screen pixels per texel across
  Shown s = SwapAndRead();
  // s = (x + 0.5) * 255 / 512 and texel u = s / 2: red up to the centre of
  // texel 63 (x 254), blue from that of texel 64 (x 258), blended between.
  EXPECT_EQ(s.at(200, 100), 0xFF0000u);
  EXPECT_EQ(s.at(254, 100), 0xFF0000u);
  EXPECT_EQ(s.at(259, 100), 0x0000FFu);
  for (int x = 255; x <= 258; x++) {
    EXPECT_NEAR(s.R(x, 100) + s.B(x, 100), 255, 1) << x;
    EXPECT_GT(s.R(x - 1, 100), s.R(x, 100)) << x;
  }
  EXPECT_GT(s.R(256, 100), s.B(256, 100));
  EXPECT_LT(s.R(257, 100), s.B(257, 100));
  // Wrap: at the cell's left border the filter reaches the last texel (blue).
  EXPECT_GT(s.B(0, 100), 60);
  EXPECT_GT(s.R(0, 100), 100);
}

TEST_F(BoardTest, BilinearSampleAtExactTexelCentresAndBetween) {
  BoardTexture tex;
  tex.width = tex.height = 2, tex.wmask = tex.hmask = 1;
  tex.argb = {0xFF000000, 0xFFFFFFFF, 0xFF000000, 0xFFFFFFFF};  // black | white columns
  // Texel centres at s = 64 (texel 0) and 192 (texel 1); half-way at 128.
  EXPECT_EQ(SampleBoardTexture(tex, 64, 64, true), 0xFF000000u);
  EXPECT_EQ(SampleBoardTexture(tex, 192, 64, true), 0xFFFFFFFFu);
  EXPECT_EQ(SampleBoardTexture(tex, 128, 64, true) & 255, 128u);
  EXPECT_EQ(SampleBoardTexture(tex, 0, 64, true) & 255, 128u);  // wraps to texel 1
  tex.sclamp = true;
  EXPECT_EQ(SampleBoardTexture(tex, 0, 64, true) & 255, 0u);
  EXPECT_EQ(SampleBoardTexture(tex, 100, 64, false), 0xFF000000u);
  EXPECT_EQ(SampleBoardTexture(tex, 130, 64, false), 0xFFFFFFFFu);
}

TEST_F(BoardTest, PerspectiveCorrectTextureCoordinates) {
  // A quad leaning away: w 1 at the bottom, 3 at the top. The texture's
  // middle row (t = 128) lands where 1/w is half-way, not at mid-height.
  GrMipMapId_t id = AllocCharTexture();
  std::vector<uint16_t> px =
      MakePicture([](int, int y) { return y < 64 ? kOpaqueRed : kOpaqueBlue; });
  ASSERT_TRUE(guTexDownloadMipMap(id, px.data(), nullptr));
  SetTextState();
  guTexSource(id);
  float w[4] = {3, 3, 1, 1}, s[4] = {0, 255, 255, 0}, t[4] = {0, 0, 255, 255};
  float xs[4] = {100, 400, 400, 100}, ys[4] = {400, 400, 100, 100};
  DrawTexturedQuad(xs, ys, s, t, w);
  Shown sh = SwapAndRead();
  // A fraction f up from y 100: t = 255 (1 - f) / ((1 - f) + f / 3), which
  // is 128 at f = 0.75 (drawn without perspective it would be at f = 0.5).
  EXPECT_EQ(sh.at(250, 280), 0x0000FFu);  // f 0.6: t 170
  EXPECT_EQ(sh.at(250, 370), 0xFF0000u);  // f 0.9: t 64
}

TEST_F(BoardTest, TextureMemoryIsFiniteAndARefusedHandleIsNull) {
  // 2 MB hold 64 textures of 128x128 16-bit texels.
  int got = 0;
  GrMipMapId_t last = 0;
  for (int i = 0; i < 70; i++) {
    last = AllocCharTexture();
    if (last == GR_NULL_MIPMAP_HANDLE) break;
    got++;
  }
  EXPECT_EQ(got, 64);
  EXPECT_EQ(last, GR_NULL_MIPMAP_HANDLE);
  EXPECT_FALSE(guTexDownloadMipMap(GR_NULL_MIPMAP_HANDLE, HalfRed().data(), nullptr));
  // A picture whose size does not match the level is refused too.
  Open();
  EXPECT_EQ(guTexAllocateMemory(GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 100, 128, GR_TEXFMT_ARGB_1555,
                                GR_MIPMAP_DISABLE, GR_LOD_128, GR_LOD_128, GR_ASPECT_1x1,
                                GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP,
                                GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR, 0.0f, FXFALSE),
            GR_NULL_MIPMAP_HANDLE);
  EXPECT_NE(AllocCharTexture(), GR_NULL_MIPMAP_HANDLE);  // shut-down gave the memory back
}

TEST_F(BoardTest, UntexturedDrawingAfterTextIgnoresTheTexture) {
  GrMipMapId_t id = AllocCharTexture();
  ASSERT_TRUE(guTexDownloadMipMap(id, HalfRed().data(), nullptr));
  SetTextState();
  guTexSource(id);
  DrawCell(0, 0, 32, 32);
  // The state the text puts back.
  guTexSource(GR_NULL_MIPMAP_HANDLE);
  guColorCombineFunction(GR_COLORCOMBINE_ITRGB);
  guAlphaSource(GR_ALPHASOURCE_ITERATED_ALPHA);
  grAlphaBlendFunction(GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE,
                       GR_BLEND_ZERO);
  GrVertex a = BV(100, 100, 0, 255, 0, 255), b = BV(300, 100, 0, 255, 0, 255),
           c = BV(200, 300, 0, 255, 0, 255);
  guDrawTriangleWithClip(&a, &b, &c);
  Shown s = SwapAndRead();
  EXPECT_EQ(s.at(200, 150), 0x00FF00u);
  EXPECT_EQ(s.at(5, 5), 0xFF0000u);
}

}  // namespace
