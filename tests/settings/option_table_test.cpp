// The one table of options and settings keys: a value reads the same on
// the command line and in the file, every setting the command line can
// turn on it can turn off for one run, and --help lists every option.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "board/board.h"
#include "host/fit.h"
#include "host/host.h"
#include "settings/option_table.h"
#include "shell/options.h"
#include "tests/shell_run.h"

namespace {

using settings::Option;
using settings::Values;

// Checks the option table through the calls built on it: reading a value, writing it back, the
// usage text and ParseOptions. The first tests take rows from the table, by name through Row or by
// walking Options(), and work on local Values. OffForOneRun instead runs ParseOptions on a
// temporary settings file and then looks at the globals g_boardConfig and g_platformConfig, so
// each Parse must come just before the checks on it. Row tries a name as an option, then as a key;
// when both fail it marks the test failed and returns the first row, so callers still hold a valid
// reference.
const Option& Row(const char* name) {
  bool off = false;
  const Option* row = settings::FindOption(name, off);
  if (!row) row = settings::FindKey(name);
  EXPECT_TRUE(row) << name;
  return row ? *row : settings::Options().front();
}

TEST(OptionTable, AValueReadsTheSameOnTheCommandLineAndInTheFile) {
  // Numbers are tried at their last good value and one past it: --seed takes 4294967295 (2^32 - 1)
  // and --frames 2^63 - 1, and the next number up is refused, not wrapped. For a refused text
  // `written` stays empty and is not compared.
  const struct {
    const char* row;
    const char* text;
    bool good;
    const char* written;  // as the file writes it back
  } cases[] = {
      {"--size", "800x600", true, "800x600"},
      {"--size", "800X600", true, "800x600"},
      {"--size", "159x120", false, ""},
      {"--size", "160x119", false, ""},
      {"--size", "8193x600", false, ""},
      {"--size", "800", false, ""},
      {"--aa", "off", true, "off"},
      {"--aa", "OFF", true, "off"},
      {"--aa", "1", true, "1"},
      {"--aa", "4", true, "4"},
      {"--aa", "0", false, ""},
      {"--aa", "5", false, ""},
      {"--fit", "Integer", true, "integer"},
      {"--fit", "wide", false, ""},
      {"--fit", "", false, ""},
      {"--scale", "+2", true, "2"},
      {"--scale", " 2", false, ""},
      {"--scale", "2x", false, ""},
      {"--seed", "4294967295", true, "4294967295"},
      {"--seed", "4294967296", false, ""},
      {"--seed", "-1", false, ""},
      {"--frames", "9223372036854775807", true, "9223372036854775807"},
      {"--frames", "9223372036854775808", false, ""},
      {"--input", "", false, ""},
      {"window_place", "Auto", true, "auto"},
      {"window_place", "-5, 7", true, "-5,7"},
      {"window_place", "5", false, ""},
      {"window_place", "+-5,7", false, ""},
      {"window_place", "+5,-7", true, "5,-7"},
      {"mouse_sensitivity", "0.5", true, "0.5"},
      {"mouse_sensitivity", "nan", false, ""},
      {"full_screen", "On", true, "yes"},
      {"full_screen", "maybe", false, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.row) + " " + c.text);
    Values values;
    // Taken before the read, so that a text that is good only in its first half, such as the size
    // "800", is caught if it leaves that half behind.
    const Values before = values;
    const Option& row = Row(c.row);
    EXPECT_EQ(settings::ReadValue(row, c.text, values), c.good);
    if (c.good) {
      EXPECT_EQ(settings::ValueText(row, values), c.written);
    } else {
      EXPECT_TRUE(values == before) << "a bad value changes nothing";
    }
  }
}

TEST(OptionTable, EveryRowIsWholeAndTheFitWordsAreInTheOrderOfTheModes) {
  for (const Option& row : settings::Options()) {
    const std::string name = row.option ? row.option : row.key;
    SCOPED_TRACE(name);
    EXPECT_TRUE(row.option || row.key);
    if (row.option) {
      EXPECT_TRUE(row.help && *row.help) << "a line of --help";
      // A flag must have no value name and every other kind must have one; a row where the two
      // disagree fails.
      EXPECT_EQ(row.kind != settings::Kind::kFlag, row.value_name != nullptr);
    }
    if (row.key) {
      // The default as the file writes it reads back to the default.
      ASSERT_TRUE(row.default_text && row.takes);
      Values values;
      ASSERT_TRUE(settings::ReadValue(row, row.default_text, values));
      // Reading the default over fresh Values must change nothing, which ties the table's text to
      // the initial values of Values: changing one alone fails here.
      EXPECT_TRUE(values == Values());
      EXPECT_EQ(settings::ValueText(row, Values()), row.default_text);
    }
  }
  // The position of each word is compared with the number of its mode, so reordering either list
  // alone fails; -1 stands for a word the row does not have.
  const Option& fit = Row("--fit");
  EXPECT_EQ(settings::WordIndex(fit, "aspect"), static_cast<int>(FitMode::kAspect));
  EXPECT_EQ(settings::WordIndex(fit, "integer"), static_cast<int>(FitMode::kInteger));
  EXPECT_EQ(settings::WordIndex(fit, "stretch"), static_cast<int>(FitMode::kStretch));
  EXPECT_EQ(settings::WordIndex(fit, "zoom"), -1);
}

TEST(OptionTable, TheUsageTextListsEveryOptionAndEveryOffForm) {
  const std::string usage = settings::UsageText();
  std::vector<std::string> named;
  for (const Option& row : settings::Options()) {
    if (!row.option) continue;
    // The line break and indent before the name and the space after it make the search match a
    // whole entry, not a longer name or a mention inside a help text.
    named.push_back(std::string("\n  ") + row.option +
                    (row.value_name ? std::string(" ") + row.value_name : "") + " ");
    if (row.off_option) named.push_back(std::string("\n  ") + row.off_option + " ");
  }
  size_t at = 0;
  for (const std::string& line : named) {
    // Searching on from the last match makes the order count. A missing entry leaves `at` where it
    // was, so the later ones are still checked.
    size_t found = usage.find(line, at);
    EXPECT_NE(found, std::string::npos) << line << " in the table's order:\n" << usage;
    if (found != std::string::npos) at = found;
  }
}

// The run's choices after ParseOptions, with a settings file that turns
// everything on.
class OffForOneRun : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = shell_test::MakeFolder(); }
  void TearDown() override { shell_test::RemoveFolder(dir_); }
  // Puts the program name, --headless and --config before the test's own arguments and returns
  // what ParseOptions returns: -1 where the options are accepted, 2 where they are refused.
  int Parse(const std::string& settings, std::vector<std::string> args) {
    const std::string file = dir_ + "/settings.ini";
    // The unnamed stream closes at the end of this statement, so the text is in the file before
    // ParseOptions reads it.
    std::ofstream(file) << settings;
    args.insert(args.begin(), {"quibbletronix", "--headless", "--config", file});
    std::vector<char*> argv;
    // The pointers lead into the strings of args, so args must not grow or shrink from here on.
    for (std::string& arg : args) argv.push_back(arg.data());
    return ParseOptions(static_cast<int>(argv.size()), argv.data());
  }
  std::string dir_;
};

TEST_F(OffForOneRun, TheCommandLineTurnsOffWhatTheFileTurnsOn) {
  const char* all_on = "aa = 4\ncolor16 = yes\nfull_screen = yes\nscale = 3\nfit = stretch\n";
  const struct {
    std::vector<std::string> args;
    int samples;
    bool color16, full_screen;
    int scale;
    bool follow;  // the 3D display at the window's own size
  } cases[] = {
      {{}, 4, true, true, 3, false},
      {{"--aa", "off"}, 1, true, true, 3, false},
      {{"--aa=1"}, 1, true, true, 3, false},
      {{"--no-color16"}, 4, false, true, 3, false},
      {{"--windowed"}, 4, true, false, 3, false},
      {{"--scale", "1"}, 4, true, true, 1, false},
      // The last of an option and its off form wins, as for any option.
      {{"--no-color16", "--color16", "--windowed", "--full-screen", "--windowed"},
       4, true, false, 3, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    ASSERT_EQ(Parse(all_on, c.args), -1);
    EXPECT_EQ(g_boardConfig.samples, c.samples);
    EXPECT_EQ(g_boardConfig.color16, c.color16);
    EXPECT_EQ(g_platformConfig.full_screen, c.full_screen);
    EXPECT_EQ(g_boardConfig.scale, c.scale);
    // False even for --scale 1: given on the command line, 1 is a fixed scale, while scale = 1 in
    // the file, checked below, follows the window.
    EXPECT_EQ(g_boardConfig.followDisplay, c.follow);
    EXPECT_EQ(g_platformConfig.fit, FitMode::kStretch);
  }
  // Without a file the defaults; the file's scale 1 keeps the window's own size.
  ASSERT_EQ(Parse("scale = 1\n", {}), -1);
  EXPECT_TRUE(g_boardConfig.followDisplay);
  // The last case above left 4 samples and the stretch fit in the globals, so these defaults show
  // that ParseOptions sets them afresh.
  EXPECT_EQ(g_boardConfig.samples, 1);
  EXPECT_EQ(g_platformConfig.fit, FitMode::kAspect);
  // An off form is a flag: it takes no value.
  testing::internal::CaptureStderr();
  EXPECT_EQ(Parse("", {"--windowed=yes"}), 2);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "quibbletronix: --windowed takes no value (try --help)\n");
}

}  // namespace
