// A game played in a real window on a virtual display, recorded, and
// replayed headless and in a window again: the same trace and the same last
// frame, although the window run got what a headless run never does (its
// size, its place, the focus going and coming back) at times only the
// recording knows.
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;
using shell_test::ReadFile;

bool HasLine(const std::string& demo, const std::string& words) {
  return demo.find(" " + words) != std::string::npos;
}

TEST(ReplayWindow, APlayedWindowGameReplaysHeadlessAndInAWindow) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);

  Game played(display, {"--record", "demo.txt", "--screenshot", "played.png"});
  const std::string window = played.FocusedWindow();
  ASSERT_FALSE(window.empty());
  Wait(500);
  display.Xdotool("key p");
  Wait(300);
  display.Xdotool("mousemove_relative -- 25 0");
  Wait(200);
  display.Xdotool("mousemove_relative -- -10 8");
  Wait(200);
  display.Xdotool("keydown shift key Up keyup shift");
  Wait(300);
  // Auto-play switched on in the frame the window's new place and size are
  // taken, one message a frame: a replay without them would switch it
  // earlier.
  display.Xdotool("windowmove " + window + " 40 30 windowsize " + window + " 800 500 key c");
  Wait(300);
  display.Protocol("focus root");
  Wait(200);
  display.Protocol("focus " + window);
  Wait(300);
  display.Xdotool("key r");
  Wait(300);
  display.Xdotool("key q");
  ASSERT_EQ(played.WaitForExit(), 0) << played.Errors();

  const std::string demo_path = played.dir() + "/demo.txt";
  const std::string demo = ReadFile(demo_path);
  for (const char* words : {"key down P", "key down C", "size 800 500", "move ", "focus out",
                            "focus in", "key down Q", "clock "}) {
    EXPECT_TRUE(HasLine(demo, words)) << "no \"" << words << "\" line in the demo:\n" << demo;
  }
  EXPECT_TRUE(HasLine(demo, "motion ")) << "no pointer motion in the demo:\n" << demo;
  const std::string trace = ReadFile(played.dir() + "/trace.tsv");
  const std::string shot = ReadFile(played.dir() + "/played.png");
  ASSERT_GT(shell_test::SplitLines(trace).size(), 10u);
  ASSERT_FALSE(shot.empty());

  // Headless.
  const std::string command = "cd '" + played.dir() +
                              "' && timeout 120 '" QTX_BINARY
                              "' --headless --input demo.txt --trace headless.tsv "
                              "--screenshot headless.png > /dev/null 2> headless-err.txt";
  ASSERT_EQ(std::system(command.c_str()), 0) << ReadFile(played.dir() + "/headless-err.txt");
  EXPECT_TRUE(trace == ReadFile(played.dir() + "/headless.tsv")) << "the headless trace differs";
  EXPECT_TRUE(shot == ReadFile(played.dir() + "/headless.png")) << "the headless frame differs";

  // In a window again, which gets its own size, place and focus: the
  // demo's are the ones that count.
  Game replayed(display, {"--input", demo_path, "--screenshot", "replayed.png"});
  ASSERT_TRUE(replayed.started());
  EXPECT_EQ(replayed.WaitForExit(), 0) << replayed.Errors();
  EXPECT_TRUE(trace == ReadFile(replayed.dir() + "/trace.tsv")) << "the window's trace differs";
  EXPECT_TRUE(shot == ReadFile(replayed.dir() + "/replayed.png")) << "the window's frame differs";
}

}  // namespace
