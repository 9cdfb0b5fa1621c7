// Demo files are users' files: each demo stored here was recorded by an
// earlier version of the game, and replays to the trace that run wrote,
// byte for byte, and to its last frame, pixel for pixel (the PNG encoder may
// pack the same pixels differently).
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/png_read.h"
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
    int width = 0, height = 0, stored_width = 0, stored_height = 0;
    std::vector<uint32_t> last, stored;
    ASSERT_TRUE(ReadPngWords(dir + "/last.png", width, height, last)) << name;
    ASSERT_TRUE(ReadPngWords(demo + ".png", stored_width, stored_height, stored));
    EXPECT_EQ(width, stored_width) << name;
    EXPECT_EQ(height, stored_height) << name;
    EXPECT_TRUE(last == stored) << name << ": the last frame differs";
    shell_test::RemoveFolder(dir);
  }
}

}  // namespace
