// Demo files are users' files: each demo stored here was recorded by an
// earlier version of the game, and replays to the trace and the last frame
// that run wrote, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "tests/shell_run.h"

namespace {

TEST(StoredDemos, EachReplaysToItsRecordedTraceAndLastFrame) {
  // headless: every kind of line (keys, device and pointer motion, the
  // wheel, buttons, focus with buttons held, size, move, the display
  // handed back and taken again), recorded on the real clock.
  for (const std::string name : {"headless"}) {
    const std::string demo = std::string(QTX_SOURCE_DIR) + "/tests/demos/" + name;
    std::string dir = shell_test::MakeFolder();
    ASSERT_FALSE(dir.empty());
    shell_test::Outcome o = shell_test::RunProgram(
        dir, "--headless --input '" + demo + ".txt' --trace trace.tsv --screenshot last.png");
    EXPECT_EQ(o.code, 0) << name << ": " << o.err;
    EXPECT_EQ(o.err, "") << name;
    EXPECT_TRUE(shell_test::ReadFile(dir + "/trace.tsv") == shell_test::ReadFile(demo + ".tsv"))
        << name << ": the trace differs";
    EXPECT_TRUE(shell_test::ReadFile(dir + "/last.png") == shell_test::ReadFile(demo + ".png"))
        << name << ": the last frame differs";
    shell_test::RemoveFolder(dir);
  }
}

}  // namespace
