// Reading the scripted input: good lines are taken, a bad line is named by
// its number.
#include <gtest/gtest.h>

#include <string>

#include "events/tape.h"

namespace {

// Key names are given in lower, upper and mixed case (f12, PageDown, a), and several lines may
// share a frame.
TEST(ShellScript, EveryKindOfEventIsRead) {
  std::string error;
  EXPECT_TRUE(InputTape().Load(
      "# a comment line\n"
      "\n"
      "0 key down f12\n"
      "0 key up PageDown   # after an event\n"
      "1 key down a\n"
      "1 key down 7\n"
      "1 key down Shift\n"
      "2 mouse -5 7\n"
      "3 button down right\n"
      "3 button up middle\n"
      "4 focus out\n"
      "5 focus in\n"
      "6 pause\n"
      "9 close\n",
      "good.txt", error))
      << error;
  // InputTape() is reached by a call, not owned by the test, so its events are dropped here.
  // EXPECT_TRUE above, unlike an ASSERT, lets this run even when Load fails.
  InputTape().Clear();
}

TEST(ShellScript, ABadLineIsNamedByItsNumber) {
  // The bounds cases sit one past the limit: 1000001 against 1000000, 8193 against 8192.
  const struct {
    const char* line;
    const char* reason;  // part of the message
  } cases[] = {
      {"key down P", "frame number"},  {"-1 key down P", "frame number"},
      {"1 key down Foo", "unknown key"}, {"1 key down F13", "unknown key"},
      {"1 key sideways P", "key down"},  {"1 mouse 3", "mouse DX DY"},
      {"1 mouse a b", "mouse DX DY"},    {"1 button down thumb", "button"},
      {"1 focus", "focus"},              {"1 close now", "close"},
      {"1 jump", "unknown event"},       {"1", "event must follow"},
      {"1 pause now", "\"pause\" alone"},
      // A number out of bounds is told the bounds.
      {"1 motion 0 -1000001", "\"motion DX DY\" with two whole numbers from -1000000 to 1000000"},
      {"1 mouse 1000001 0", "\"mouse DX DY\" with two whole numbers from -1000000 to 1000000"},
      {"1 wheel -1000001", "\"wheel N\" with a whole number from -1000000 to 1000000"},
      {"1 size 8193 2", "\"size W H\" with two whole numbers from 0 to 8192"},
  };
  for (const auto& c : cases) {
    std::string error;
    // The bad line comes third, after an event and a comment, so the expected 3 also proves that
    // comment lines are counted.
    std::string text = std::string("0 key down P\n# fine so far\n") + c.line + "\n5 close\n";
    EXPECT_FALSE(InputTape().Load(text, "input.txt", error)) << c.line;
    // Searching back from position 0 can match only at the very start, so this is a prefix test.
    EXPECT_EQ(error.rfind("input.txt:3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
  }
}

}  // namespace
