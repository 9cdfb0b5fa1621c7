// The constants of mathlib/ are what tools/make-trig-constants makes.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/read_file.h"

// Runs the generator in a shell, sends its output to the temporary folder and compares that with
// the committed header.
TEST(MathConstants, TheToolMakesTheCommittedHeader) {
  const std::string out = ::testing::TempDir() + "/trig_constants.h";
  const std::string command = "python3 '" QTX_SOURCE_DIR "/tools/make-trig-constants' > '" + out + "'";
  ASSERT_EQ(std::system(command.c_str()), 0);
  // ReadFile gives an empty string for a missing file, so two unreadable files would otherwise
  // compare equal.
  ASSERT_FALSE(ReadFile(out).empty());
  EXPECT_TRUE(ReadFile(out) == ReadFile(QTX_SOURCE_DIR "/mathlib/trig_constants.h"))
      << "mathlib/trig_constants.h is not the tool's output: run the tool";
}
