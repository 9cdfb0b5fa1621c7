// The bounds of window_size, at their edges: the width from 160 and the
// height from 120 (not the other way round), both to 8192.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/settings.h"

namespace {

// Each size goes through settings::Parse as a one-line settings text, and the parsed width and
// height are joined back into the same form, so a size taken must return unchanged and one refused
// must leave a single warning and the default.
TEST(SettingsWindowSize, TheSmallestAndLargestSizesAreTakenAndOneLessOrMoreRefused) {
  const struct {
    const char* size;
    bool taken;
  } cases[] = {
      {"160x120", true},   {"159x120", false}, {"160x119", false},
      {"120x160", false},  {"150x479", false}, {"8192x8192", true},
      {"8193x600", false}, {"800x8193", false}, {"160x8192", true},
  };
  // 120x160 catches swapped lower bounds: with width from 120 and height from 160 it would be
  // taken.
  for (const auto& c : cases) {
    std::vector<std::string> warnings;
    settings::Values v =
        settings::Parse(std::string("window_size = ") + c.size + "\n", "s.ini", warnings);
    const std::string given = std::to_string(v.window_width) + "x" + std::to_string(v.window_height);
    if (c.taken) {
      EXPECT_TRUE(warnings.empty()) << c.size << ": " << (warnings.empty() ? "" : warnings[0]);
      EXPECT_EQ(given, c.size);
    } else {
      // An ASSERT, since warnings[0] below must not be read from an empty list.
      ASSERT_EQ(warnings.size(), 1u) << c.size;
      EXPECT_NE(warnings[0].find("bad value \"" + std::string(c.size) + "\" for window_size"),
                std::string::npos)
          << warnings[0];
      EXPECT_EQ(given, "640x480") << c.size << ": the default kept";
    }
  }
}

}  // namespace
