// The signals that end a run from outside (the terminal closed, kill) end
// it as closing the window does, in a window and headless: exit code 0,
// the trace and the screenshot written, no temporary left beside them.
#include <signal.h>

#include <cstdint>
#include <filesystem>
#include <string>

#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

struct Ending {
  const char* name;
  int signal;
  bool headless;
};

class EndSignal : public ::testing::TestWithParam<Ending> {};

// The trace's temporary, written as the run goes: its size so far.
uintmax_t TracePartSize(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("trace.tsv.part", 0) == 0) return entry.file_size();
  }
  return 0;
}

TEST_P(EndSignal, EndsTheRunAsClosingTheWindowDoesWithEveryOutputWritten) {
  const Ending& e = GetParam();
  Display x;
  SKIP_WITHOUT_DISPLAY(x);
  DisplayLibrariesMayLeak leaks;
  std::vector<std::string> options = {"--frames", "1000000", "--screenshot", "shot.png"};
  if (e.headless) options.insert(options.end(), {"--headless", "--frame-ms", "16"});
  Game game(x, options);
  ASSERT_TRUE(game.started());
  // Running: its window shows, or headless its trace grows.
  if (e.headless) {
    for (int i = 0; i < 300 && TracePartSize(game.dir()) == 0; i++) Wait(100);
    ASSERT_GT(TracePartSize(game.dir()), 0u) << game.Errors();
  } else {
    ASSERT_FALSE(game.FindWindow().empty()) << game.Errors();
  }
  game.Signal(e.signal);
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
  EXPECT_GT(game.Trace().size(), 1u) << "the trace is written";
  EXPECT_TRUE(std::filesystem::exists(game.dir() + "/shot.png")) << "the screenshot is written";
  for (const auto& entry : std::filesystem::directory_iterator(game.dir()))
    EXPECT_EQ(entry.path().filename().string().find(".part"), std::string::npos)
        << entry.path() << " is left";
}

INSTANTIATE_TEST_SUITE_P(Signals, EndSignal,
                         ::testing::Values(Ending{"HangUpInAWindow", SIGHUP, false},
                                           Ending{"TermInAWindow", SIGTERM, false},
                                           Ending{"HangUpHeadless", SIGHUP, true},
                                           Ending{"TermHeadless", SIGTERM, true}),
                         [](const ::testing::TestParamInfo<Ending>& info) {
                           return std::string(info.param.name);
                         });

// Started with SIGHUP ignored (nohup), the game keeps it so: the terminal
// closing does not end it, and it still ends on SIGTERM.
TEST(EndSignalIgnored, ASignalIgnoredAtTheStartStaysIgnored) {
  Display x;
  SKIP_WITHOUT_DISPLAY(x);
  DisplayLibrariesMayLeak leaks;
  void (*before)(int) = signal(SIGHUP, SIG_IGN);  // the game inherits it
  Game game(x, {"--frames", "1000000"});
  signal(SIGHUP, before);
  ASSERT_TRUE(game.started());
  const std::string window = game.FindWindow();
  ASSERT_FALSE(window.empty()) << game.Errors();
  game.Signal(SIGHUP);
  Wait(200);
  // Still running: its frames go on.
  const uintmax_t written = TracePartSize(game.dir());
  for (int i = 0; i < 100 && TracePartSize(game.dir()) <= written; i++) Wait(100);
  EXPECT_GT(TracePartSize(game.dir()), written) << "the game goes on";
  game.Signal(SIGTERM);
  EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
}

}  // namespace
