// The words over the picture: composed onto a copy of the frame, never
// onto the frame itself, where the game's state asks for them, and as
// large as the picture is.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/console_font.h"
#include "host/overlay.h"

namespace {

class OverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ConsoleFontMetrics metrics;
    std::string error;
    ASSERT_TRUE(OpenConsoleFont(metrics, error)) << error;
    OverlayEnable(false);  // what an earlier game left goes
    OverlayEnable(true);
    OverlayNotePaused(false);
    OverlaySetKeyList({"P      play or pause", "F1     show or hide this list"});
    Show(640, 480);  // nothing from an earlier test stays to be taken away
  }
  void TearDown() override {
    OverlayNotePaused(false);
    OverlayHideKeyList();
    OverlayEnable(false);
  }

  // A grey frame of its own, shown; what the back-end would get.
  const uint32_t* Show(int width, int height) {
    frame_.assign(static_cast<size_t>(width) * height, 0x00404040);
    width_ = width, height_ = height;
    ptrdiff_t pitch = width;
    const uint32_t* shown = OverlayOnto(frame_.data(), width, height, pitch, whole_);
    pitch_ = pitch;
    return shown;
  }
  // The rows of the shown picture that differ from the frame.
  std::vector<int> RowsWithWords(const uint32_t* shown) const {
    std::vector<int> rows;
    for (int y = 0; y < height_; y++)
      for (int x = 0; x < width_; x++)
        if (shown[y * pitch_ + x] != frame_[static_cast<size_t>(y) * width_ + x]) {
          rows.push_back(y);
          break;
        }
    return rows;
  }

  std::vector<uint32_t> frame_;
  int width_ = 0, height_ = 0;
  ptrdiff_t pitch_ = 0;
  bool whole_ = false;
};

TEST_F(OverlayTest, APlayingGameShowsItsFrameAsItIs) {
  EXPECT_EQ(Show(640, 480), frame_.data());
  EXPECT_FALSE(whole_) << "only the changed cells need showing";
}

TEST_F(OverlayTest, ThePausedGameShowsTheHintOnACopyBelowTheMiddle) {
  OverlayNotePaused(true);
  const uint32_t* shown = Show(640, 480);
  ASSERT_NE(shown, frame_.data());
  EXPECT_TRUE(whole_);
  for (uint32_t p : frame_) ASSERT_EQ(p, 0x00404040u) << "the frame itself is untouched";
  const std::vector<int> rows = RowsWithWords(shown);
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), 320);
  EXPECT_LT(rows.back(), 360) << "one line";
  // Playing again: the frame as it is, shown whole once to take the words away.
  OverlayNotePaused(false);
  EXPECT_EQ(Show(640, 480), frame_.data());
  EXPECT_TRUE(whole_);
  Show(640, 480);
  EXPECT_FALSE(whole_);
}

TEST_F(OverlayTest, NoWordsWhenTurnedOff) {
  OverlayEnable(false);
  OverlayNotePaused(true);
  OverlayToggleKeyList();
  OverlayNotice("view: free flight");
  EXPECT_EQ(Show(640, 480), frame_.data());
  EXPECT_FALSE(whole_);
}

TEST_F(OverlayTest, TheKeyListComesAloneInTheMiddleAndGoes) {
  OverlayNotePaused(true);
  OverlayToggleKeyList();
  EXPECT_TRUE(OverlayKeyListShown());
  std::vector<int> rows = RowsWithWords(Show(640, 480));
  ASSERT_FALSE(rows.empty());
  EXPECT_LT(rows.front(), 240);
  EXPECT_GT(rows.back(), 240);
  EXPECT_LT(rows.back(), 320) << "the hint below it is not drawn under the list";
  EXPECT_TRUE(OverlayHideKeyList());
  EXPECT_FALSE(OverlayHideKeyList()) << "it was gone already";
  rows = RowsWithWords(Show(640, 480));
  ASSERT_FALSE(rows.empty());
  EXPECT_GE(rows.front(), 320) << "the hint again";
}

TEST_F(OverlayTest, TheWordsGrowWithThePicture) {
  EXPECT_EQ(OverlayScale(480), 1);
  EXPECT_EQ(OverlayScale(1080), 1);
  EXPECT_EQ(OverlayScale(1440), 2);
  EXPECT_EQ(OverlayScale(2160), 3);
  OverlayNotePaused(true);
  const size_t small = RowsWithWords(Show(640, 480)).size();
  const size_t large = RowsWithWords(Show(2880, 2160)).size();
  ASSERT_GT(small, 5u);
  EXPECT_EQ(large, 3 * small) << "each of the font's rows three rows tall at 4K";
}

}  // namespace
