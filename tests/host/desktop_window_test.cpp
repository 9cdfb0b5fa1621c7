// The desktop window's book-keeping in plain numbers: which remembered
// places are on a screen, what of its client area the game is told (a
// size a demo's line can hold), the size and place kept through the full
// screen and a minimized window, and the place a window manager missed.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "events/grammar.h"
#include "host/desktop_window.h"

namespace {

ClientArea Area(int x, int y, int w, int h, bool full_screen = false, bool minimized = false) {
  ClientArea a;
  a.rect = DesktopRect{x, y, w, h};
  a.full_screen = full_screen;
  a.minimized = minimized;
  return a;
}

TEST(DesktopWindow, APlaceIsOnAScreenWhen64By32OfItAreOnOne) {
  const std::vector<DesktopRect> screens = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};
  const struct {
    DesktopRect window;
    bool on;
  } cases[] = {
      {{100, 100, 640, 480}, true},
      {{1856, 1048, 640, 480}, true},    // 64x32 in the first screen's corner
      {{1857, 1048, 640, 480}, false},   // 63 wide there, none of it on the other
      {{1857, 700, 640, 480}, true},     // 63 wide there, 577x124 on the other
      {{-577, 1048, 640, 480}, false},   // 63 wide
      {{-576, 1049, 640, 480}, false},   // 31 high
      {{-576, 1048, 640, 480}, true},
      {{2500, -600, 640, 480}, true},    // on the second, above the first
      {{5000, -3000, 400, 300}, false},  // a set of screens that is gone
      {{INT_MAX - 10, INT_MAX - 10, INT_MAX, INT_MAX}, false},
      {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, false},
      {{-1000, -1000, INT_MAX, INT_MAX}, true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(PlaceIsOnAScreen(c.window, screens), c.on)
        << c.window.x << "," << c.window.y << " " << c.window.width << "x" << c.window.height;
  }
  EXPECT_FALSE(PlaceIsOnAScreen({0, 0, 640, 480}, {})) << "no screen at all";
}

// Every size the window reports is told as a size line can say it, and
// that line reads back as the same size.
TEST(DesktopWindow, TheSizeToldIsOneADemoLineHoldsAndReadsBack) {
  const struct {
    int w, h;
    long told_w, told_h;
  } cases[] = {
      {640, 480, 640, 480},
      {9000, 2000, kMaxSize, 2000},
      {2000, 9000, 2000, kMaxSize},
      {kMaxClientSide, kMaxClientSide, kMaxSize, kMaxSize},
      {INT_MAX, INT_MAX, kMaxSize, kMaxSize},
  };
  for (const auto& c : cases) {
    DesktopWindow window;
    long w = -1, h = -1;
    ASSERT_TRUE(window.SizeToTell(Area(0, 0, c.w, c.h), w, h));
    EXPECT_EQ(w, c.told_w) << c.w << "x" << c.h;
    EXPECT_EQ(h, c.told_h) << c.w << "x" << c.h;
    InputEvent size;
    size.kind = EventKind::kSize;
    size.frame = 1;
    size.x = w;
    size.y = h;
    ScriptLine line;
    std::string why;
    ASSERT_TRUE(ParseScriptLine(FormatScriptLine(size), line, why)) << why;
    EXPECT_EQ(line.event.x, w);
    EXPECT_EQ(line.event.y, h);
    int shown_w = -1, shown_h = -1, x, y;
    window.Shown(Area(0, 0, c.w, c.h), shown_w, shown_h, x, y);
    EXPECT_EQ(shown_w, c.told_w) << "the first size the game is told too";
    EXPECT_EQ(shown_h, c.told_h);
  }
}

TEST(DesktopWindow, OnlyWhatIsNewOfTheClientAreaIsTold) {
  DesktopWindow window;
  int w, h, x, y;
  window.Shown(Area(10, 20, 640, 480), w, h, x, y);
  EXPECT_EQ((std::vector<int>{w, h, x, y}), (std::vector<int>{640, 480, 10, 20}));
  long a = 0, b = 0;
  EXPECT_FALSE(window.SizeToTell(Area(10, 20, 640, 480), a, b)) << "told as it was shown";
  EXPECT_FALSE(window.PlaceToTell(Area(10, 20, 640, 480), a, b));
  EXPECT_TRUE(window.SizeToTell(Area(10, 20, 800, 600), a, b));
  EXPECT_EQ(a, 800);
  EXPECT_EQ(b, 600);
  EXPECT_FALSE(window.SizeToTell(Area(10, 20, 800, 600), a, b));
  EXPECT_FALSE(window.SizeToTell(Area(30, 40, 800, 600), a, b)) << "a move is no resize";
  EXPECT_TRUE(window.PlaceToTell(Area(30, 40, 800, 600), a, b));
  EXPECT_EQ(a, 30);
  EXPECT_EQ(b, 40);
  EXPECT_FALSE(window.PlaceToTell(Area(30, 40, 800, 600), a, b));
  window.Forget();  // a window made anew
  EXPECT_TRUE(window.SizeToTell(Area(30, 40, 800, 600), a, b));
  EXPECT_TRUE(window.PlaceToTell(Area(30, 40, 800, 600), a, b));
}

TEST(DesktopWindow, TheFullScreenAndAMinimizedWindowKeepTheWindowsOwnSizeAndPlace) {
  DesktopWindow window;
  EXPECT_FALSE(window.Placement(false).known) << "nothing known before it shows";
  int w, h, x, y;
  window.Shown(Area(10, 20, 640, 480), w, h, x, y);
  window.Note(Area(0, 0, 1920, 1080, true));
  WindowPlacement now = window.Placement(false);
  EXPECT_TRUE(now.known);
  EXPECT_TRUE(now.full_screen);
  EXPECT_EQ((std::vector<int>{now.width, now.height, now.x, now.y}),
            (std::vector<int>{640, 480, 10, 20}));
  const DesktopRect back = window.Windowed();
  EXPECT_EQ((std::vector<int>{back.x, back.y, back.width, back.height}),
            (std::vector<int>{10, 20, 640, 480}))
      << "what leaving the full screen brings back";
  long a, b;
  window.SizeToTell(Area(-32000, -32000, 0, 0, false, true), a, b);
  window.PlaceToTell(Area(-32000, -32000, 0, 0, false, true), a, b);
  now = window.Placement(false);
  EXPECT_FALSE(now.full_screen);
  EXPECT_EQ((std::vector<int>{now.width, now.height, now.x, now.y}),
            (std::vector<int>{640, 480, 10, 20}))
      << "a minimized window keeps the size and place it had";
  window.Note(Area(50, 60, 700, 500));
  window.NoteFullScreen(true);
  now = window.Placement(false);
  EXPECT_TRUE(now.full_screen);
  EXPECT_EQ((std::vector<int>{now.width, now.height, now.x, now.y}),
            (std::vector<int>{700, 500, 50, 60}));
  const WindowPlacement shown = window.Placement(true);
  EXPECT_EQ((std::vector<int>{shown.width, shown.height, shown.x, shown.y, shown.full_screen}),
            (std::vector<int>{640, 480, 10, 20, 0}))
      << "as first shown, whatever came after";
}

// A window manager takes the place asked for as its frame's: the client
// area is then off by the frame, and must be moved again.
TEST(DesktopWindow, AClientAreaAwayFromThePlaceAskedMustBeMovedAgain) {
  DesktopWindow window;
  EXPECT_FALSE(window.MissedThePlace(Area(101, 120, 640, 480))) << "no place asked";
  window.Ask(true, 100, 100, false);
  EXPECT_TRUE(window.PlaceAsked());
  EXPECT_EQ(window.AskedX(), 100);
  EXPECT_EQ(window.AskedY(), 100);
  EXPECT_FALSE(window.OpensFullScreen());
  EXPECT_TRUE(window.MissedThePlace(Area(101, 120, 640, 480)));
  EXPECT_TRUE(window.MissedThePlace(Area(100, 120, 640, 480)));
  EXPECT_FALSE(window.MissedThePlace(Area(100, 100, 640, 480)));
  EXPECT_FALSE(window.MissedThePlace(Area(0, 0, 1920, 1080, true))) << "full screen";
  window.Ask(false, 100, 100, true);
  EXPECT_TRUE(window.OpensFullScreen());
  EXPECT_FALSE(window.MissedThePlace(Area(101, 120, 640, 480)));
}

}  // namespace
