// The window procedure, the key table, the console and the ball step, in
// memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/host.h"
#include "events/tape.h"
#include "host/window_api.h"
#include "shell/3dstart.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {

// Each test gets a headless platform, an empty input tape, a cleared key table and a newly started
// window. There is no tear-down, so SetUp itself has to reset the globals an earlier test may have
// changed.
class ShellConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    g_platformConfig = PlatformConfig();
    g_platformConfig.headless = true;
    // The row arithmetic in the tests and the loop in AllPixels rely on this height of 300.
    g_platformConfig.client_height = 300;
    InputTape().Clear();
    std::string error;
    ASSERT_TRUE(PlatformStart(error)) << error;
    for (int& k : keys) k = 0;
    // Zeroed first, so a later 640 by 300 can only come from starting the window and not from the
    // test before.
    rect = RECT{0, 0, 0, 0};
    StartWindow(nullptr, SW_SHOWNORMAL);
  }

  // True when some pixel of the band of rows [top, top + height) is dark.
  static bool BandHasInk(int top, int height) {
    for (int y = top; y < top + height; y++) {
      for (int x = 0; x < 640; x++) {
        // The lowest colour byte is enough to tell dark text from the white ground.
        if ((ConsolePixel(x, y) & 0xff) < 0x80) return true;
      }
    }
    return false;
  }

  static std::vector<unsigned> AllPixels() {
    std::vector<unsigned> pixels;
    for (int y = 0; y < 300; y++)
      for (int x = 0; x < 640; x++) pixels.push_back(ConsolePixel(x, y));
    return pixels;
  }
};

TEST_F(ShellConsole, TheFontMetricsAndTheFirstSizeSetTheConsole) {
  EXPECT_GT(cxChar, 4);
  EXPECT_GT(cyChar, cxChar);
  EXPECT_EQ(rect.right, 640);
  EXPECT_EQ(rect.bottom, 300);
  EXPECT_EQ(mainhwnd != nullptr, true);
  EXPECT_FALSE(BandHasInk(0, 300)) << "a white console to start with";
}

TEST_F(ShellConsole, EachLineIsDrawnOnTheSecondLastLineAndScrollsUp) {
  // Whole division drops the partial line at the bottom. With a cyChar of 16, 300 / 16 gives 18
  // lines and the text starts at row 256, leaving rows 272 to 299 empty.
  const int line_top = (300 / cyChar - 2) * cyChar;
  testing::internal::CaptureStdout();
  EXPECT_NE(Print("Count: 1 type: 0"), 0);
  ConsoleState state = ConsoleQuery();
  EXPECT_EQ(state.last_text_x, 2 * cxChar);
  EXPECT_EQ(state.last_text_y, line_top);
  EXPECT_TRUE(BandHasInk(line_top, cyChar));
  EXPECT_FALSE(BandHasInk(line_top - cyChar, cyChar));
  EXPECT_FALSE(BandHasInk(line_top + cyChar, 300 - line_top - cyChar)) << "the last line stays empty";

  Print("ugh: 1");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "Count: 1 type: 0\nugh: 1\n");
  EXPECT_TRUE(BandHasInk(line_top - cyChar, cyChar)) << "the first line moved up one line";
  EXPECT_TRUE(BandHasInk(line_top, cyChar));
}

TEST_F(ShellConsole, BeforeTheFirstAcceptedSizeNothingIsSeen) {
  // Puts back the empty client size that holds before the first size message. Zero lines less two
  // gives a top of -2 * cyChar, so the text falls above the visible rows.
  rect = RECT{0, 0, 0, 0};
  std::vector<unsigned> before = AllPixels();
  testing::internal::CaptureStdout();
  Print("drawn above the client area");
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "drawn above the client area\n");
  EXPECT_EQ(ConsoleQuery().last_text_y, -2 * cyChar);
  EXPECT_EQ(AllPixels(), before);
}

TEST_F(ShellConsole, AVeryLongLineIsCutAtTheRightEdge) {
  // At more than 4 pixels a character, 400 of them need over 1600 pixels, far beyond the 640
  // shown. Only the drawing is cut; standard output gets the whole line.
  std::string wide(400, 'W');
  testing::internal::CaptureStdout();
  EXPECT_NE(Print(wide.c_str()), 0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), wide + "\n");
  EXPECT_TRUE(BandHasInk((300 / cyChar - 2) * cyChar, cyChar));
}

TEST_F(ShellConsole, TheWindowProcedureKeepsTheKeyTable) {
  struct Case {
    UINT message;
    WPARAM key;
    int expected;  // keys[key] afterwards
  };
  // The rows run in order on one key table, so each expected value depends on the rows before it.
  // The system key rows stay 0 because those messages set nothing.
  const Case cases[] = {
      {WM_KEYDOWN, 'P', 1},      {WM_KEYDOWN, 'P', 1},  // an auto-repeat sets it again
      {WM_KEYUP, 'P', 0},        {WM_SYSKEYDOWN, VK_MENU, 0},
      {WM_SYSKEYDOWN, 'Q', 0},   {WM_SYSKEYDOWN, VK_F10, 0},
      {WM_KEYDOWN, VK_HOME, 1},  {WM_KILLFOCUS, VK_HOME, 1},  // a focus loss clears nothing
      {WM_SETFOCUS, VK_HOME, 1},
  };
  for (const Case& c : cases) {
    DemoWindowProc(mainhwnd, c.message, c.key, 0);
    EXPECT_EQ(keys[c.key], c.expected) << "message " << c.message << " key " << c.key;
  }
}

TEST_F(ShellConsole, DestroyingTheWindowPostsTheQuit) {
  MSG msg;
  // Empties the queue of messages left from starting the window, so the next one found must come
  // from the close.
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
  }
  DemoWindowProc(mainhwnd, WM_CLOSE, 0, 0);
  ASSERT_TRUE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(msg.wParam, 0u);
  // An empty queue here shows that closing posts the quit only once.
  EXPECT_FALSE(PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE));
}

// The text is cut, not rounded, so 120.0 loses its last digit and 7.5 keeps its bare point.
TEST(ShellRateText, TheRateIsCutToTwoCharacters) {
  const struct {
    double rate;
    const char* text;
  } cases[] = {{59.8, "59"}, {120.0, "12"}, {7.5, "7."}, {0.0, "0."}};
  for (const auto& c : cases) {
    char text[256];
    FormatRateText(text, c.rate);
    EXPECT_STREQ(text, c.text) << c.rate;
  }
}

}  // namespace

namespace {

// A depth speed under 20 either way becomes 21 with its sign kept, and 0 goes to +21; exactly 20
// is left alone. The floor comes after the move: at dz 5 the ball goes from 3 to 3.25, not to
// 4.05.
TEST(ShellBallStep, TheBallMovesByTheLastFrameAndKeepsItsDepthSpeed) {
  const struct {
    float dz, expected;
  } cases[] = {{5, 21}, {-19.9f, -21}, {0, 21}, {20, 20}, {-20, -20}, {60, 60}};
  for (const auto& c : cases) {
    Pause = 0;
    Comp = 0;
    dt2 = 0.05f;
    Ball.eye.x = 1;
    Ball.eye.y = 2;
    Ball.eye.z = 3;
    Ball.dx = 60;
    Ball.dy = -20;
    Ball.dz = c.dz;
    StepBall();
    EXPECT_FLOAT_EQ(Ball.dz, c.expected) << c.dz;
    EXPECT_FLOAT_EQ(Ball.ox, 1);
    EXPECT_FLOAT_EQ(Ball.oz, 3);
    EXPECT_FLOAT_EQ(Ball.eye.x, 1 + 3) << "50 ms at 60 a second";
    EXPECT_FLOAT_EQ(Ball.eye.y, 2 - 1);
    EXPECT_FLOAT_EQ(Ball.eye.z, 3 + 0.05f * c.dz) << "moved before the floor";
  }
}

TEST(ShellBallStep, PausedTheBallStaysAndAutoPlayPutsThePaddleUnderIt) {
  InitBricks();
  // Pausing works by zeroing dt2, so a speed of 60 moves nothing, while the paddle is still set to
  // the ball's x and y.
  Pause = 1;
  Comp = 1;
  dt2 = 0.05f;
  Ball.eye.x = 70;  // outside the arena: auto-play applies no bound
  Ball.eye.y = -5;
  Ball.eye.z = 0;
  Ball.dx = Ball.dy = Ball.dz = 60;
  StepBall();
  EXPECT_EQ(dt2, 0);
  EXPECT_EQ(Ball.eye.x, 70);
  EXPECT_EQ(Bricks[Paddle].x, 70);
  EXPECT_EQ(Bricks[Paddle].y, -5);
  Pause = 1;
  // These globals outlive the test, so auto-play is switched off for whatever runs next.
  Comp = 0;
}

}  // namespace
