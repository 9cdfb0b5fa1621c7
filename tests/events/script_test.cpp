// Reading the scripted input: good lines are taken, a bad line is named by
// its number.
#include <gtest/gtest.h>

#include <string>

#include "events/journal.h"

namespace {

// The verdict alone is checked here, not the events that come out. The text mixes what the reader
// has to let pass: a whole-line comment, an empty line, a comment after an event, key names in
// either case and a negative mouse distance.
TEST(ShellScript, EveryKindOfEventIsRead) {
  std::string error;
  EXPECT_TRUE(ParseScript(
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
      "9 close\n",
      "good.txt", error))
      << error;
  // A script that parses stays loaded for the whole process, so it is dropped before another test
  // runs.
  ClearScript();
}

TEST(ShellScript, ABadLineIsNamedByItsNumber) {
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
  };
  for (const auto& c : cases) {
    std::string error;
    // The bad line stands third, behind a good line and a comment, so the number 3 comes out only
    // if comment lines are counted too.
    std::string text = std::string("0 key down P\n# fine so far\n") + c.line + "\n5 close\n";
    EXPECT_FALSE(ParseScript(text, "input.txt", error)) << c.line;
    // rfind from position 0 can match only at the very start, which makes this a prefix test.
    EXPECT_EQ(error.rfind("input.txt:3: ", 0), 0u) << c.line << " -> " << error;
    EXPECT_NE(error.find(c.reason), std::string::npos) << c.line << " -> " << error;
  }
}

}  // namespace
