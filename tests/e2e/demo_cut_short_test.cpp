// A demo that could not be written completely (the file size limit reached
// part way, SIGXFSZ ignored so that the write fails instead of killing the
// game) ends the run with code 1 and says so, keeping what was written:
// the same bytes as the start of the whole demo of the same run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/game/pcx_fixture.h"
#include "tests/shell_run.h"

namespace {

using shell_test::Outcome;
using shell_test::ReadFile;
using shell_test::RunProgram;

using DemoCutShort = ScratchDirTest;

TEST_F(DemoCutShort, ADemoPastTheFileSizeLimitEndsTheRunWithCodeOne) {
  const std::string run = "--headless --frame-ms 20 --seed 1 --frames 300 --record demo.txt";
  std::filesystem::create_directories("whole");
  Outcome whole = RunProgram((dir_ / "whole").string(), run);
  ASSERT_EQ(whole.code, 0) << whole.err;
  const std::string all = ReadFile("whole/demo.txt");
  ASSERT_GT(all.size(), 3000u) << "the demo must pass the limit, a block of 512 or 1024 bytes";

  Outcome cut = RunProgram(dir_.string(), run, "trap '' XFSZ; ulimit -f 1;", false,
                           (dir_ / "whole").string());
  EXPECT_EQ(cut.code, 1);
  EXPECT_EQ(cut.err, "quibbletronix: the demo file \"demo.txt\" could not be written completely\n");
  const std::string kept = ReadFile("demo.txt");
  EXPECT_TRUE(!kept.empty() && kept.size() <= 1024u) << kept.size() << " bytes";
  EXPECT_EQ(kept, all.substr(0, kept.size())) << "what was written is the demo's start";
}

}  // namespace
