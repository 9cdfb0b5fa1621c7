// The signals that end a run from outside (the terminal closed, kill) end
// it as closing the window does, in a window and headless: exit code 0,
// the trace and the screenshot written, no temporary left beside them.
#include <signal.h>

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

bool TracePartGrows(const std::string& dir) {
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string name = entry.path().filename().string();
    if (name.rfind("trace.tsv.part", 0) == 0 && entry.file_size() > 0) return true;
  }
  return false;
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
    for (int i = 0; i < 300 && !TracePartGrows(game.dir()); i++) Wait(100);
    ASSERT_TRUE(TracePartGrows(game.dir())) << game.Errors();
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

}  // namespace
