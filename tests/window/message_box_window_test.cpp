// The board's message box (--boards 0) in a real window on a virtual
// display without a window manager: however the game window or the box is
// closed while the box is up, the run ends its own way, with code 0, its
// trace written and nothing of Xlib's own on standard error.
#include <gtest/gtest.h>

#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using xvfb_test::Display;
using xvfb_test::DisplayLibrariesMayLeak;
using xvfb_test::Game;

// The ids of the game window and of its message box, once both show: of
// the two windows of that title, the box is the one without a class. As
// long as Game::FindWindow waits: a loaded machine is slow to start a game.
bool FindWindowAndBox(const Display& x, std::string& window, std::string& box) {
  for (int i = 0; i < 300; i++, xvfb_test::Wait(100)) {
    std::string tree;
    if (x.Run("xwininfo -root -children", &tree) != 0) continue;
    window.clear();
    box.clear();
    for (size_t at = 0, end; (end = tree.find('\n', at)) != std::string::npos; at = end + 1) {
      const std::string line = tree.substr(at, end - at);
      const size_t id = line.find("0x");
      if (id == std::string::npos) continue;
      const std::string name = line.substr(id, line.find(' ', id) - id);
      if (line.find("\"Quibbletronix\": ()") != std::string::npos) box = name;
      if (line.find("\"Quibbletronix\": (\"") != std::string::npos) window = name;
    }
    if (!window.empty() && !box.empty()) return true;
  }
  return false;
}

TEST(MessageBoxWindow, TheWindowOrTheBoxClosedInAnyWayEndsTheRunItsOwnWay) {
  SKIP_WITHOUT_TOOLS();
  const struct {
    const char* what;
    const char* first;  // what happens to the window or the box while the box is up
    const char* then;   // what ends the box, then the run
    bool box_shown;     // the box stayed up until it was answered
  } cases[] = {
      {"the window asked to close", "protocol close WINDOW", "answer", true},
      {"the window destroyed by another program", "xdotool windowclose WINDOW", "answer", true},
      {"the box destroyed by another program", "xdotool windowclose BOX",
       "protocol close WINDOW", false},
  };
  for (const auto& c : cases) {
    Display x;
    ASSERT_FALSE(x.name().empty());
    DisplayLibrariesMayLeak quiet;
    Game game(x, {"--boards", "0"});
    ASSERT_TRUE(game.started());
    std::string window, box;
    ASSERT_TRUE(FindWindowAndBox(x, window, box)) << c.what;
    auto run = [&](std::string step) {
      if (step == "answer") {
        x.Protocol("focus " + box);
        x.Xdotool("key Return");
        return;
      }
      for (auto [name, id] : {std::pair{"WINDOW", window}, std::pair{"BOX", box}}) {
        size_t at = step.find(name);
        if (at != std::string::npos) step.replace(at, std::string(name).size(), id);
      }
      if (step.rfind("protocol ", 0) == 0)
        x.Protocol(step.substr(9));
      else
        x.Run(step);
    };
    run(c.first);
    xvfb_test::Wait(300);
    run(c.then);
    EXPECT_EQ(game.WaitForExit(), 0) << c.what << ": " << game.Errors();
    EXPECT_EQ(game.Errors().find("X Error"), std::string::npos) << c.what << ": " << game.Errors();
    EXPECT_EQ(shell_test::ReadFile(game.dir() + "/trace.tsv").rfind("frame\t", 0), 0u)
        << c.what << ": the trace is written";
    // A box that could not stay up leaves its text on standard error.
    EXPECT_EQ(game.Errors().find("Egad, Try this again") == std::string::npos, c.box_shown)
        << c.what << ": " << game.Errors();
  }
}

}  // namespace
