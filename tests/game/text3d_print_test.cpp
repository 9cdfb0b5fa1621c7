// Drawing text: the state set and put back around it, one textured cell per
// character, and what the board shows for the score and the pause sign.
#include <gmock/gmock.h>

#include "tests/game/text3d_fixture.h"

using ::testing::ElementsAreArray;

namespace {

struct Step {
  BoardCall::Kind kind;
  std::vector<int32_t> args;
  bool operator==(const Step& o) const { return kind == o.kind && args == o.args; }
};

std::ostream& operator<<(std::ostream& os, const Step& s) {
  os << "kind " << s.kind << " (";
  for (int32_t a : s.args) os << a << " ";
  return os << ")";
}

// The calls as kinds with their whole-number arguments.
std::vector<Step> Steps(const std::vector<BoardCall>& calls) {
  std::vector<Step> steps;
  for (const BoardCall& c : calls) steps.push_back({c.kind(), WholeArguments(c)});
  return steps;
}

const std::vector<Step> kTextState = {
    {BoardCall::kColorCombineFunction, {GR_COLORCOMBINE_TEXTURE_TIMES_ITRGB}},
    {BoardCall::kTexCombine,
     {GR_TMU0, GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO, GR_COMBINE_FUNCTION_LOCAL,
      GR_COMBINE_FACTOR_ZERO, FXFALSE, FXFALSE}},
    {BoardCall::kColorCombine,
     {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
      GR_COMBINE_OTHER_TEXTURE, FXFALSE}},
    {BoardCall::kAlphaCombine,
     {GR_COMBINE_FUNCTION_SCALE_OTHER, GR_COMBINE_FACTOR_ONE, GR_COMBINE_LOCAL_CONSTANT,
      GR_COMBINE_OTHER_TEXTURE, FXFALSE}},
    {BoardCall::kAlphaBlendFunction,
     {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ZERO, GR_BLEND_ZERO}},
};
const std::vector<Step> kDrawState = {
    {BoardCall::kTexSource, {(int32_t)GR_NULL_MIPMAP_HANDLE}},
    {BoardCall::kColorCombineFunction, {GR_COLORCOMBINE_ITRGB}},
    {BoardCall::kAlphaSource, {GR_ALPHASOURCE_ITERATED_ALPHA}},
    {BoardCall::kAlphaBlendFunction,
     {GR_BLEND_SRC_ALPHA, GR_BLEND_ONE_MINUS_SRC_ALPHA, GR_BLEND_ONE, GR_BLEND_ZERO}},
    {BoardCall::kAlphaTestFunction, {GR_CMP_ALWAYS}},
};

class TextPrintTest : public TextTest {
 protected:
  void SetUp() override {
    TextTest::SetUp();
    ASSERT_EQ(LoadPictures(), -1);
  }

  // Clears the screen to black, draws, and returns the frame shown.
  std::vector<uint32_t> DrawFrame(const std::function<void()>& draw) {
    grBufferClear(0, 0, 0xFFFF);
    draw();
    grBufferSwap(1);
    std::vector<uint32_t> pixels;
    int w = 0, h = 0;
    EXPECT_TRUE(BoardReadFront(pixels, w, h));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 480);
    return pixels;
  }
};

}  // namespace

TEST_F(TextPrintTest, SetsTheTextStateDrawsAndPutsTheStateBack) {
  std::vector<Step> expected = kTextState;
  expected.push_back({BoardCall::kTexSource, {(int32_t)MyChars[5]}});
  expected.push_back({BoardCall::kTriangle, {}});
  expected.push_back({BoardCall::kTriangle, {}});
  expected.insert(expected.end(), kDrawState.begin(), kDrawState.end());
  int result = 0;
  EXPECT_THAT(Steps(Record([&] { result = Print3d("5", 10, 20, 2, 32, 32); })),
              ElementsAreArray(expected));
  EXPECT_EQ(result, 1);

  // An empty string draws nothing but still sets and restores the state.
  expected = kTextState;
  expected.insert(expected.end(), kDrawState.begin(), kDrawState.end());
  EXPECT_THAT(Steps(Record([&] { result = Print3d("", 10, 20, 2, 32, 32); })),
              ElementsAreArray(expected));
  EXPECT_EQ(result, 1);
}

// One cell: the top edge shows the picture's first line, s and t over 0 to
// 255 are given divided by w, and the depth is 1/z.
TEST_F(TextPrintTest, ACellIsTwoTexturedTriangles) {
  std::vector<BoardCall> tris = OfKind(Record([] { Print3d("5", 10, 20, 2, 32, 40); }),
                                       BoardCall::kTriangle);
  ASSERT_EQ(tris.size(), 2u);
  struct Corner {
    float x, y, sow, tow;
  } corners[4] = {{10, 60, 0, 0}, {42, 60, 127.5f, 0}, {42, 20, 127.5f, 127.5f},
                  {10, 20, 0, 127.5f}};
  std::vector<GrVertex> drawn = Vertices(tris[0]), second = Vertices(tris[1]);
  drawn.insert(drawn.end(), second.begin(), second.end());
  const int corner_of[6] = {0, 1, 2, 2, 3, 0};
  for (int i = 0; i < 6; i++) {
    const GrVertex& v = drawn[i];
    const Corner& c = corners[corner_of[i]];
    EXPECT_EQ(v.x, c.x) << i;
    EXPECT_EQ(v.y, c.y) << i;
    EXPECT_EQ(v.z, 2.0f);
    EXPECT_EQ(v.ooz, 0.5f);
    EXPECT_EQ(v.oow, 0.5f);
    EXPECT_EQ(v.tmuvtx[0].sow, c.sow) << i;
    EXPECT_EQ(v.tmuvtx[0].tow, c.tow) << i;
    EXPECT_EQ(v.r, 255);
    EXPECT_EQ(v.g, 255);
    EXPECT_EQ(v.b, 255);
    EXPECT_EQ(v.a, 255);
  }
}

// Which picture each character draws with, and where its cell starts.
TEST_F(TextPrintTest, EachCharacterTakesOneCell) {
  struct Cell {
    int slot;
    float x;
  };
  struct Case {
    const char* text;
    std::vector<Cell> cells;
  } cases[] = {
      {"  12", {{1, 64}, {2, 96}}},                             // spaces take their cell
      {"  -125", {{11, 64}, {1, 96}, {2, 128}, {5, 160}}},      // a negative score
      {".A", {{0, 0}, {0, 32}}},                                // no picture: the 0
      {"1P2", {{1, 0}, {10, 32}, {2, 64}}},                     // the pause sign is one cell
  };
  for (const Case& c : cases) {
    std::vector<BoardCall> calls = Record([&] { Print3d(c.text, 0, 448, 1, 32, 32); });
    std::vector<BoardCall> sources = OfKind(calls, BoardCall::kTexSource);
    std::vector<BoardCall> tris = OfKind(calls, BoardCall::kTriangle);
    ASSERT_EQ(sources.size(), c.cells.size() + 1) << c.text;  // and the final release
    ASSERT_EQ(tris.size(), 2 * c.cells.size()) << c.text;
    for (size_t k = 0; k < c.cells.size(); k++) {
      EXPECT_EQ(sources[k].Get<BoardCall::TexSource>().mmid, MyChars[c.cells[k].slot])
          << c.text << k;
      EXPECT_EQ(tris[2 * k].Get<BoardCall::Triangle>().a.x, c.cells[k].x) << c.text << k;
      EXPECT_EQ(tris[2 * k + 1].Get<BoardCall::Triangle>().b.x, c.cells[k].x) << c.text << k;
    }
  }
}

// The score as the game prints it: five empty cells, then a 0 whose two
// strokes and hole show at 32 by 32.
TEST_F(TextPrintTest, TheScoreShowsALegibleDigit) {
  std::vector<uint32_t> frame = DrawFrame([] { Print3d("     0", 0, 448, 1, 32, 32); });
  for (int y = 0; y < 32; y++)
    for (int x = 0; x < 160; x++) ASSERT_EQ(frame[y * 640 + x], 0u) << x << "," << y;
  int gold = 0;
  for (int y = 0; y < 32; y++)
    for (int x = 160; x < 192; x++) gold += Gold(frame[y * 640 + x]);
  EXPECT_GT(gold, 100);
  // Across the middle of the digit: two gold strokes around a black hole.
  EXPECT_EQ(GoldStrokes(frame, 640, 160, 192, 16), 2);
  EXPECT_EQ(frame[16 * 640 + 176], 0u);
  // Nothing is drawn beyond the last cell.
  for (int x = 192; x < 640; x++) ASSERT_EQ(frame[16 * 640 + x], 0u) << x;
}

// "P" in one 128 by 128 cell in the middle of the screen shows the whole
// pause picture, upright, texel for pixel.
TEST_F(TextPrintTest, ThePauseSignShowsTheWholePicture) {
  std::vector<uint32_t> frame =
      DrawFrame([] { Print3d("P", wHWidth - 64, wHHeight - 64, 1, 128, 128); });
  PcxRead picture = ReadCaptured(std::string(QTX_BUILD_DATA_DIR) + "/paused.pcx");
  ASSERT_EQ(picture.ok, 1);
  int agree = 0;
  for (int row = 0; row < 128; row++)
    for (int col = 0; col < 128; col++) {
      uint32_t p = frame[(176 + row) * 640 + 256 + col];
      bool shown = Red(p) > 40 || Green(p) > 40 || Blue(p) > 40;
      agree += shown == ((picture.pix[row * 128 + col] & 0x8000) != 0);
    }
  EXPECT_GT(agree, 128 * 128 * 97 / 100);
}
