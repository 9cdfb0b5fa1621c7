// What the board hands the display across frames: the last picture carried
// over to a new size (each new pixel the old one under its centre), and
// each frame whole with its changed rectangles, which must lie in the
// frame and hold every pixel that differs from the frame presented before,
// at sizes whose cells and bands do not divide the frame and with samples.
#include <array>
#include <vector>

#include "board/display_port.h"
#include "tests/board/board_fixture.h"

namespace {

// A flat rectangle of the game's screen, y up.
void DrawRect(float x0, float y0, float x1, float y1, uint32_t rgb) {
  float r = (rgb >> 16) & 255, g = (rgb >> 8) & 255, b = rgb & 255;
  GrVertex a = BV(x0, y0, r, g, b, 255), c = BV(x1, y0, r, g, b, 255),
           d = BV(x1, y1, r, g, b, 255), e = BV(x0, y1, r, g, b, 255);
  guDrawTriangleWithClip(&a, &c, &d);
  guDrawTriangleWithClip(&d, &e, &a);
}

// Colours as given, over the game's depth buffer: a frame that begins with
// a whole clear of colour and depth, as the game's do, is one whose cells
// the board can know unchanged.
void SetFlatState(void) {
  grAlphaBlendFunction(GR_BLEND_ONE, GR_BLEND_ZERO, GR_BLEND_ONE, GR_BLEND_ZERO);
}

// The 640x480 screen in stripes of one pixel, each its own colour: columns,
// or rows.
void DrawStripes(bool columns) {
  for (int i = 0; i < (columns ? 640 : 480); i++) {
    uint32_t rgb = 0x000040u | (uint32_t)(i & 255) << 16 | (uint32_t)(i >> 8) << 8;
    if (columns)
      DrawRect((float)i, 0, (float)i + 1, 480, rgb);
    else
      DrawRect(0, (float)i, 640, (float)i + 1, rgb);
  }
}

using ResizeCarryTest = BoardTest;

TEST_F(ResizeCarryTest, ANewSizeStartsFromTheOldPictureEachPixelTheOneUnderItsCentre) {
  // Sizes at which no new pixel's centre falls on an old pixel's edge
  // (2W and 2H hold more twos than 640 and 480), so that a centre maps
  // alike from the top and from the bottom; and twice the size.
  const struct {
    int w, h;
  } sizes[] = {{384, 352}, {896, 544}, {1280, 960}, {128, 96}};
  for (bool color16 : {false, true})
    for (bool columns : {true, false})
      for (const auto& size : sizes) {
        const std::string what = std::to_string(size.w) + "x" + std::to_string(size.h) +
                                 (columns ? " columns" : " rows") + (color16 ? " 16-bit" : "");
        width_ = 640, height_ = 480, color16_ = color16;
        Open();
        SetFlatState();
        DrawStripes(columns);
        Shown old = SwapAndRead();
        ASSERT_EQ(old.w, 640);
        // The next frame's first drawing call takes the new size; the
        // front buffer is the last frame, carried over.
        BoardSetDrawnSize(size.w, size.h);
        grBufferClear(0xFFFFFF, 0, 0xFFFF);
        Shown now;
        ASSERT_TRUE(BoardReadFront(now.px, now.w, now.h));
        ASSERT_EQ(now.w, size.w) << what;
        ASSERT_EQ(now.h, size.h) << what;
        long wrong = 0;
        for (int y = 0; y < now.h; y++)
          for (int x = 0; x < now.w; x++) {
            int ox = (2 * x + 1) * old.w / (2 * now.w), oy = (2 * y + 1) * old.h / (2 * now.h);
            wrong += now.px[(size_t)y * now.w + x] != old.px[(size_t)oy * old.w + ox];
          }
        EXPECT_EQ(wrong, 0) << what << ": pixels not the old one under their centre";
      }
}

// A display that keeps each frame presented and the rectangles it was
// told had changed.
struct Presented {
  std::vector<uint32_t> px;
  int w = 0, h = 0;
  bool whole = true;  // no rectangles: every pixel may have changed
  std::vector<DisplayRect> rects;
};
std::vector<Presented> g_presented;

void KeepPresented(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool,
                   const DisplayRect* changed, int count) {
  Presented p;
  p.w = width, p.h = height;
  for (int y = 0; y < height; y++)
    p.px.insert(p.px.end(), top_row + y * pitch, top_row + y * pitch + width);
  p.whole = changed == nullptr;
  if (changed) p.rects.assign(changed, changed + count);
  g_presented.push_back(std::move(p));
}
void NoOpen(int, int) {}
void NoClose(void) {}
void NoActive(bool) {}
bool NoDrawSize(int&, int&) { return false; }
const DisplayPort kKeepingDisplay = {NoOpen, NoClose, KeepPresented, NoActive, NoDrawSize};

class ChangedRectsTest : public BoardTest {
 protected:
  void SetUp() override {
    g_presented.clear();
    SetDisplayPort(&kKeepingDisplay);
    BoardTest::SetUp();
  }
  void TearDown() override {
    BoardTest::TearDown();
    SetDisplayPort(nullptr);
    g_presented.clear();
  }
};

TEST_F(ChangedRectsTest, EachFramesRectanglesLieInItAndHoldEveryChangedPixel) {
  // Small spots at the corners, at the middle of each edge and inside (the
  // last cell of a row and the last band are only partly in the frame),
  // then, smaller, across the edges of cells and bands in steps of part of
  // a pixel: with samples those edges cut pixels. {x, y, size}
  std::vector<std::array<float, 3>> spots = {
      {0, 0, 1.4f},      {638.6f, 0, 1.4f},   {0, 478.6f, 1.4f}, {638.6f, 478.6f, 1.4f},
      {638.6f, 240, 1.4f}, {320, 478.6f, 1.4f}, {320, 0, 1.4f},    {0, 240, 1.4f},
      {317.3f, 241.9f, 1.4f}};
  for (int k = 0; k < 160; k++) spots.push_back({12 + 0.13f * k, 100 + 0.11f * k, 0.5f});
  const struct {
    int w, h, samples;
    bool color16;
  } boards[] = {{640, 480, 1, false}, {643, 481, 1, false}, {1000, 333, 1, true},
                {701, 523, 2, false}, {500, 377, 3, false}, {430, 250, 4, true}};
  for (const auto& b : boards) {
    const std::string what = std::to_string(b.w) + "x" + std::to_string(b.h) + " with " +
                             std::to_string(b.samples) + " samples" +
                             (b.color16 ? ", 16-bit" : "");
    width_ = b.w, height_ = b.h, samples_ = b.samples, color16_ = b.color16;
    Open();
    SetFlatState();
    g_presented.clear();
    // Frame k shows spot k over the same ground: each differs from the one
    // before at two spots. What the display was handed must be the whole
    // frame as the board reads it back (with samples or 16 bits only the
    // rectangles are made anew; a pixel left out would keep the old one).
    std::vector<Shown> frames;
    for (const auto& spot : spots) {
      grBufferClear(0x203040, 0, 0xFFFF);
      DrawRect(spot[0], spot[1], spot[0] + spot[2], spot[1] + spot[2], 0xF0E0D0);
      frames.push_back(SwapAndRead());
    }
    ASSERT_EQ(g_presented.size(), spots.size()) << what;
    for (size_t k = 0; k < frames.size(); k++)
      ASSERT_TRUE(g_presented[k].px == frames[k].px) << what << ", frame " << k
                                                     << ": not the frame read back";
    size_t differing = 0;  // frames not the same as the one before
    for (size_t k = 1; k < g_presented.size(); k++) {
      const Presented &before = g_presented[k - 1], &now = g_presented[k];
      ASSERT_EQ(now.w, b.w) << what;
      ASSERT_EQ(now.h, b.h) << what;
      ASSERT_FALSE(now.whole) << what << ", frame " << k << ": only the first is shown whole";
      std::vector<char> inside((size_t)now.w * now.h, 0);
      for (const DisplayRect& r : now.rects) {
        ASSERT_TRUE(r.w > 0 && r.h > 0 && r.x >= 0 && r.y >= 0 && r.x + r.w <= now.w &&
                    r.y + r.h <= now.h)
            << what << ", frame " << k << ": a rectangle " << r.x << "," << r.y << " " << r.w
            << "x" << r.h << " not within the frame";
        for (int y = r.y; y < r.y + r.h; y++)
          for (int x = r.x; x < r.x + r.w; x++) inside[(size_t)y * now.w + x] = 1;
      }
      long missed = 0, changed = 0;
      for (size_t i = 0; i < now.px.size(); i++) {
        bool differs = now.px[i] != before.px[i];
        changed += differs;
        missed += differs && !inside[i];
      }
      differing += changed > 0;
      EXPECT_EQ(missed, 0) << what << ", frame " << k
                           << ": changed pixels outside every rectangle";
    }
    EXPECT_GT(differing, 40u) << what << ": the spots moved";
  }
}

}  // namespace
