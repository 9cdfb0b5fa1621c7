// An X server that answers but has no active output (every output turned
// off with xrandr) has no screen to show the window on: the start says so,
// rather than that no server answers, and nothing is written.
#include <filesystem>
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

TEST(NoScreen, AnXServerWithEveryOutputOffIsNamedAsHavingNoScreen) {
  if (!OnPath("xrandr")) GTEST_SKIP() << "needs xrandr (tools/setup)";
  Display x;
  SKIP_WITHOUT_DISPLAY(x);
  DisplayLibrariesMayLeak leaks;
  // xrandr turns the output off, then fails to shrink the screen to
  // nothing: its exit code says nothing of the first.
  x.Run("xrandr --output screen --off");
  std::string outputs;
  ASSERT_EQ(x.Run("xrandr --listactivemonitors", &outputs), 0);
  ASSERT_NE(outputs.find("Monitors: 0"), std::string::npos) << outputs;

  const std::string dir = shell_test::MakeFolder();
  shell_test::Outcome o = shell_test::RunProgram(
      dir, "--frames 3 --trace trace.tsv --screenshot shot.png",
      "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY -u XDG_RUNTIME_DIR DISPLAY=" + x.name());
  EXPECT_EQ(o.code, 1);
  EXPECT_EQ(o.err, "quibbletronix: cannot open a window: the X server has no screen to show a "
                   "window on (DISPLAY \"" + x.name() +
                       "\"); run with --headless where there is no display\n");
  EXPECT_FALSE(std::filesystem::exists(dir + "/trace.tsv"));
  EXPECT_FALSE(std::filesystem::exists(dir + "/shot.png"));
  shell_test::RemoveFolder(dir);
}

}  // namespace
