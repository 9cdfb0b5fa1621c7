// The one table of options and settings keys, and how a value is read.
#include "settings/option_table.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "settings/key_list.h"
#include "settings/text.h"

namespace settings {

namespace {

using V = Values;
using enum Kind;
// Reads, writes, copies and looks up values by walking one constant table, whose rows say through
// member pointers where in Values each value lives. A caller finds a row with FindOption or
// FindKey and hands it to ReadValue, which picks a reader by the row's kind and stores the result
// only once the whole text has passed. ValueText goes the other way, and CopyValue moves a value
// without looking at its kind. UsageText prints the same rows in table order. Nothing but the
// caller's Values is changed, so calls need no order among themselves.
constexpr Group kTesting = Group::kTesting;
constexpr const char* kYesOrNo = "yes or no";

// A row must set the member pointers its kind uses, since ReadValue and ValueText follow them
// unchecked. Rows of one group must stay together, or UsageText prints a heading again at each
// change. The initialisers follow the order in which Option declares its members, as C++ demands.
// The vector is built during static initialisation, so another file's static initialiser must not
// count on it.
const std::vector<Option> kTable = {
    {.option = "--size", .key = "window_size", .kind = kSize, .min = 160, .max = 8192,
     .min_second = 120, .default_text = "640x480", .value_name = "WxH",
     .help = "first size of the window's client area (default 640x480)",
     .takes = "WxH, from 160x120 to 8192x8192", .whole = &V::window_width,
     .second = &V::window_height},
    {.option = "--full-screen", .off_option = "--windowed", .key = "full_screen",
     .default_text = "no", .help = "start in full screen (Alt+Enter switches back and forth)",
     .off_help = "start in a window, whatever the settings say", .takes = kYesOrNo,
     .flag = &V::full_screen},
    {.option = "--fit", .key = "fit", .kind = kWord, .words = "aspect integer stretch",
     .default_text = "aspect", .value_name = "MODE",
     .help = "place the 3D display in the window: aspect (the largest 4:3\n"
             "rectangle, the default), integer (the largest whole multiple\n"
             "of 640x480) or stretch (the whole window)",
     .takes = "aspect, integer or stretch", .text = &V::fit},
    {.option = "--aa", .key = "aa", .kind = kWhole, .min = 1, .max = 4, .words = "off",
     .default_text = "off", .value_name = "N",
     .help = "smooth edges: N by N samples a pixel (2 to 4; off or 1: none)",
     .takes = "off (or 1), 2, 3 or 4", .whole = &V::aa},
    {.option = "--scale", .key = "scale", .kind = kWhole, .min = 1, .max = 4, .default_text = "1",
     .value_name = "N",
     .help = "draw the 3D display at N times 640x480 (1 to 4), not at the\nwindow's own size",
     .takes = "a whole number from 1 to 4", .whole = &V::scale},
    // What a setting turns on, the command line turns off for one run.
    {.option = "--color16", .off_option = "--no-color16", .key = "color16", .default_text = "no",
     .help = "draw in 16-bit colour with dithering",
     .off_help = "draw in 32-bit colour, whatever the settings say", .takes = kYesOrNo,
     .flag = &V::color16},
    {.option = "--threads", .key = "threads", .kind = kWhole, .min = 0, .max = 64,
     .default_text = "1", .value_name = "N", .help = "drawing threads (0: one per core)",
     .takes = "a whole number from 0 to 64 (0: one per core)", .whole = &V::threads},
    {.option = "--volume", .key = "volume", .kind = kWhole, .min = 0, .max = 100,
     .default_text = "70", .value_name = "N", .help = "the sound's volume, 0 (silent) to 100",
     .takes = "a whole number from 0 (silent) to 100", .whole = &V::volume},
    {.option = "--hints", .off_option = "--no-hints", .key = "hints", .default_text = "yes",
     .help = "words over the picture: the pause's hint, the keys (F1), notices",
     .off_help = "no words over the picture", .takes = kYesOrNo, .flag = &V::hints},
    {.option = "--config", .kind = kPath, .value_name = "FILE",
     .help = "read the settings from FILE instead of the per-user file", .text = &V::config},
    {.option = "--no-config", .help = "read no settings file and write none",
     .flag = &V::no_config},
    {.option = "--record", .kind = kPath, .value_name = "FILE",
     .help = "write a demo of the run to FILE (replay it with --input)", .text = &V::record},
    {.option = "--input", .kind = kPath, .value_name = "FILE",
     .help = "scripted input, one event a line, or a demo to replay", .demo_input = true,
     .text = &V::input},
    {.option = "--seed", .kind = kWhole, .min = 0, .max = UINT_MAX, .value_name = "N",
     .help = "seed the random generator with N instead of the time", .demo_input = true,
     .whole = &V::seed},
    {.option = "--data", .kind = kPath, .value_name = "DIR", .help = "read the pictures from DIR",
     .text = &V::data},
    {.option = "--help", .help = "show this help and exit", .flag = &V::help},
    {.option = "--version", .help = "show the version and exit", .flag = &V::version},
    // For testing the game, not for playing it: --help lists them apart.
    {.option = "--headless", .help = "run without a window system (input only from --input)",
     .group = kTesting, .flag = &V::headless},
    {.option = "--frames", .kind = kWhole, .min = 0, .max = static_cast<double>(LONG_MAX),
     .value_name = "N",
     .help = "close the window after the Nth pass of the frame loop", .demo_input = true,
     .group = kTesting, .whole = &V::frames},
    {.option = "--frame-ms", .kind = kWhole, .min = 0, .max = 60000, .value_name = "N",
     .help = "a virtual clock that advances exactly N ms each frame", .demo_input = true,
     .group = kTesting, .whole = &V::frame_ms},
    {.option = "--trace", .kind = kPath, .value_name = "FILE",
     .help = "write one line of game state per frame to FILE", .group = kTesting,
     .text = &V::trace},
    {.option = "--screenshot", .kind = kPath, .value_name = "FILE",
     .help = "write the last shown frame as a PNG at exit", .group = kTesting,
     .text = &V::screenshot},
    {.option = "--audio-out", .kind = kPath, .value_name = "FILE",
     .help = "write the run's sound as a WAV file at exit", .group = kTesting,
     .text = &V::audio_out},
    {.option = "--boards", .kind = kWhole, .min = 0, .max = 4, .value_name = "N",
     .help = "the 3D board layer reports N boards (0 to 4; 0 fails)", .group = kTesting,
     .whole = &V::boards},
    {.option = "--board-busy", .help = "the 3D board cannot be opened", .group = kTesting,
     .flag = &V::board_busy},
    {.option = "--mouse-fail", .kind = kWhole, .min = 1, .max = 7, .value_name = "STEP",
     .help = "make step STEP (1 to 7) of the mouse set-up fail", .group = kTesting,
     .whole = &V::mouse_fail},
    {.option = "--redraw-all",
     .help = "draw every pixel of every frame, also those drawn the same before",
     .group = kTesting, .flag = &V::redraw_all},
    {.option = "--frame-stats", .help = "at exit, print how steady the frames came in the window",
     .group = kTesting, .flag = &V::frame_stats},
    // Keys of the settings file only. The mouse settings are applied to
    // the motion before a demo takes it.
    {.key = "window_place", .kind = kPlace, .min = -32768, .max = 32767, .min_second = -32768,
     .words = "auto", .default_text = "auto",
     .takes = "auto, or X,Y of the window's top left corner", .flag = &V::window_placed,
     .whole = &V::window_x, .second = &V::window_y},
    {.key = "mouse_sensitivity", .kind = kDecimal, .min = 0.1, .max = 10, .default_text = "1",
     .takes = "a number from 0.1 to 10", .demo_input = true, .decimal = &V::mouse_sensitivity},
    {.key = "mouse_invert_y", .default_text = "no", .takes = kYesOrNo, .demo_input = true,
     .flag = &V::mouse_invert_y},
    {.key = "pad_dead_zone", .kind = kDecimal, .min = 0, .max = 0.9, .default_text = "0.2",
     .takes = "a number from 0 to 0.9", .demo_input = true, .decimal = &V::pad_dead_zone},
    {.key = "pad_speed", .kind = kDecimal, .min = 0.1, .max = 10, .default_text = "1",
     .takes = "a number from 0.1 to 10", .demo_input = true, .decimal = &V::pad_speed},
    // The pause it makes is an input of its own in the demo.
    {.key = "pause_on_focus_loss", .default_text = "yes", .takes = kYesOrNo, .demo_input = true,
     .flag = &V::pause_on_focus_loss},
};

// A whole number written out in decimal, with an optional sign.
bool ReadWhole(const std::string& text, double min, double max, long long& out) {
  // from_chars takes a minus but no plus, so one leading plus is stepped over here: "+5" is read
  // from the 5.
  const char* begin = text.data() + (text.rfind('+', 0) == 0 ? 1 : 0);
  const char* end = text.data() + text.size();
  long long value = 0;
  auto [at, error] = std::from_chars(begin, end, value);
  // A number that stops short of the end, as in "12px", is refused, and so is one too large for
  // long long, which from_chars reports as an error.
  if (begin == end || error != std::errc() || at != end) return false;
  if (begin != text.data() && *begin == '-') return false;  // "+-5"
  // The bounds are doubles so that whole and decimal rows can share them. With a 64-bit long,
  // LONG_MAX rounds up to 2^63 as a double; the test then lets every long long through at the top,
  // and from_chars has already refused anything larger.
  if (static_cast<double>(value) < min || static_cast<double>(value) > max) return false;
  out = value;
  return true;
}

// A decimal number written out whole, as from_chars reads it.
bool ReadDecimal(const std::string& text, double min, double max, double& out) {
  double value = 0;
#if defined(__EMSCRIPTEN__)
  // kept: emscripten's libc++ reads no floating point with from_chars; the
  // C library's strtod does, once what from_chars refuses and strtod takes
  // (a sign '+', leading blanks, hexadecimal) is refused first.
  if (text.empty() || text[0] == '+' ||
      text.find_first_of(" \t\n\v\f\rxXpP") != std::string::npos) {
    return false;
  }
  char* at = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so a value left by an
  // earlier call would look like a failure.
  errno = 0;
  value = std::strtod(text.c_str(), &at);
  // The end pointer must reach the end of the text, so "1.5x" is refused although strtod reads 1.5
  // from it.
  if (errno != 0 || at != text.c_str() + text.size()) return false;
#else
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end) return false;
#endif
  // "nan" and "inf" are valid input to the readers above. NaN compares false with both bounds and
  // would slip through them, so it needs the isfinite test.
  if (!std::isfinite(value) || value < min || value > max) return false;
  out = value;
  return true;
}

// Takes four words for each state, in any case; any other text leaves out as it was.
bool ReadFlag(const std::string& text, bool& out) {
  const std::string word = Lower(text);
  if (word == "yes" || word == "true" || word == "on" || word == "1") {
    out = true;
  } else if (word == "no" || word == "false" || word == "off" || word == "0") {
    out = false;
  } else {
    return false;
  }
  return true;
}

// "A,B" or "AxB": two whole numbers around the separator.
bool ReadPair(const std::string& text, char separator, const Option& row, long long& a,
              long long& b) {
  // The split is at the first separator. In "1x2x3" the second half is "2x3", which ReadWhole then
  // refuses.
  size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  long long first, second;
  // The halves have their own minimum but share the maximum: for the window size, "640x100" fails
  // because 100 is below min_second, 120. Trim allows blanks around the separator, as in "640 x
  // 480".
  if (!ReadWhole(Trim(text.substr(0, at)), row.min, row.max, first) ||
      !ReadWhole(Trim(text.substr(at + 1)), row.min_second, row.max, second)) {
    return false;
  }
  // Both halves are stored together at the end, so a bad second number does not leave a new first
  // one behind.
  a = first;
  b = second;
  return true;
}

// Splits the row's words at blanks, skipping empty pieces; a row without words gives an empty
// list.
std::vector<std::string> WordsOf(const Option& row) {
  std::vector<std::string> words;
  const std::string all = row.words ? row.words : "";
  for (size_t at = 0; at < all.size();) {
    size_t end = all.find(' ', at);
    if (end == std::string::npos) end = all.size();
    if (end > at) words.push_back(all.substr(at, end - at));
    at = end + 1;
  }
  return words;
}

// The shortest text that reads back to the value (emscripten's libc++ has
// no to_chars of a double to do it).
std::string DecimalText(double value) {
  // Room for a sign, 17 digits, a point and an exponent.
  char buffer[32];
  // Seventeen significant digits bring back any double exactly, so the loop ends with a faithful
  // text at the latest there. 0.2 stops at one digit, while 2.25 needs three, because "2" and
  // "2.2" read back as other values.
  for (int digits = 1; digits <= 17; digits++) {
    std::snprintf(buffer, sizeof buffer, "%.*g", digits, value);
    if (std::strtod(buffer, nullptr) == value) break;
  }
  return buffer;
}

}  // namespace

const std::vector<Option>& Options(void) { return kTable; }

// Returns copies of the rows in table order. Their strings and member pointers are the same as the
// table's, so a copy works with ReadValue and the others just as well.
std::vector<Option> Keys(void) {
  std::vector<Option> keys;
  for (const Option& row : kTable) {
    if (row.key) keys.push_back(row);
  }
  return keys;
}

// Compares names exactly, case included. The returned pointer goes into the constant table, so it
// stays valid and must not be freed.
const Option* FindOption(const std::string& name, bool& off) {
  for (const Option& row : kTable) {
    // Set afresh for each row, so on return it belongs to the row that matched: true for
    // "--windowed", false for "--full-screen".
    off = row.off_option && name == row.off_option;
    if (off || (row.option && name == row.option)) return &row;
  }
  off = false;
  return nullptr;
}

// Rows without a key are passed over before the comparison, because comparing a string with a null
// pointer is undefined.
const Option* FindKey(const std::string& key) {
  for (const Option& row : kTable) {
    if (row.key && key == row.key) return &row;
  }
  return nullptr;
}

// Only the given word is lowered, so the table's words must be written in lower case. For the fit
// row "Integer" gives 1; a word not in the list gives -1.
int WordIndex(const Option& row, const std::string& word) {
  const std::vector<std::string> words = WordsOf(row);
  for (size_t i = 0; i < words.size(); i++) {
    if (words[i] == Lower(word)) return static_cast<int>(i);
  }
  return -1;
}

// Each case hands the matching member straight to its reader, and the readers write only on
// success; that is what keeps values unchanged when the result is false.
bool ReadValue(const Option& row, const std::string& text, Values& values) {
  switch (row.kind) {
    case Kind::kFlag:
      return ReadFlag(text, values.*row.flag);
    case Kind::kWhole:
      // Tested before the number, so the word may stand for a 0 that the bounds exclude: for
      // "--aa", "off" stores 0 while the text "0" is below the minimum of 1 and is refused. The
      // whole text is compared with words, so a row of this kind can have just one.
      if (row.words && Lower(text) == row.words) {
        values.*row.whole = 0;
        return true;
      }
      return ReadWhole(text, row.min, row.max, values.*row.whole);
    case Kind::kDecimal:
      return ReadDecimal(text, row.min, row.max, values.*row.decimal);
    case Kind::kSize:
      // Lowering first lets "640X480" split at the small x.
      return ReadPair(Lower(text), 'x', row, values.*row.whole, values.*row.second);
    case Kind::kPlace:
      if (Lower(text) == row.words) {
        // The coordinates keep their former values; with the flag false, ValueText ignores them.
        values.*row.flag = false;
        return true;
      }
      if (!ReadPair(text, ',', row, values.*row.whole, values.*row.second)) return false;
      // Set after the pair has been read, so a bad pair does not mark the window as placed.
      values.*row.flag = true;
      return true;
    case Kind::kWord:
      if (WordIndex(row, text) < 0) return false;
      // Stored in lower case, the form the table lists, whatever case was given.
      values.*row.text = Lower(text);
      return true;
    case Kind::kPath:
      if (text.empty()) return false;
      values.*row.text = text;
      return true;
  }
  // Every kind returns inside the switch; this line serves a value outside the enumeration.
  return false;
}

// Writes text in the forms ReadValue takes, choosing by the same kinds.
std::string ValueText(const Option& row, const Values& values) {
  switch (row.kind) {
    case Kind::kFlag:
      return values.*row.flag ? "yes" : "no";
    case Kind::kWhole:
      // The word wins over the digit for 0, so an aa of 0 is written "off", which reads back; "0"
      // would be refused. An aa of 1 is written "1".
      if (row.words && values.*row.whole == 0) return row.words;
      return std::to_string(values.*row.whole);
    case Kind::kDecimal:
      return DecimalText(values.*row.decimal);
    case Kind::kSize:
      return std::to_string(values.*row.whole) + "x" + std::to_string(values.*row.second);
    case Kind::kPlace:
      if (!(values.*row.flag)) return row.words;
      return std::to_string(values.*row.whole) + "," + std::to_string(values.*row.second);
    case Kind::kWord:
    case Kind::kPath:
      return values.*row.text;
  }
  return "";
}

// Copies each member the row points to and needs no switch: a place row carries its flag and both
// coordinates, a size row its two numbers. Members of other rows in the target are left alone.
void CopyValue(const Option& row, const Values& from, Values& to) {
  if (row.flag) to.*row.flag = from.*row.flag;
  if (row.whole) to.*row.whole = from.*row.whole;
  if (row.second) to.*row.second = from.*row.second;
  if (row.decimal) to.*row.decimal = from.*row.decimal;
  if (row.text) to.*row.text = from.*row.text;
}

// Builds the text anew at each call: the keys, then the options under their headings, then where
// the settings are found.
std::string UsageText(void) {
  std::string text =
      "Usage: quibbletronix [OPTION]...\n"
      "A 3D ball-and-paddle game: steer the paddle with the mouse, clear the bricks.\n"
      "\n"
      "Keys:\n";
  // "  NAME" in 20 columns, then the help; its further lines below it.
  auto add = [&text](std::string name, const char* help) {
    // At least two blanks follow the name, even a long one: "--aa N" is filled up to 20
    // characters, while a name of 25 would become 27 and shift its help to the right.
    name.resize(std::max<size_t>(name.size() + 2, 20), ' ');
    text += "  " + name;
    // A line break in the help is followed by blanks up to the help column, two for the indent and
    // twenty for the name. The help must not be null, as the loop reads it at once.
    for (const char* c = help; *c; c++)
      text += *c == '\n' ? "\n                      " : std::string(1, *c);
    text += "\n";
  };
  for (const std::string& line : KeyListLines()) text += "  " + line + "\n";
  // The rows come group by group, each under its heading.
  const char* const kHeadings[] = {"\nOptions:\n", "\nOptions for testing:\n"};
  // The group starts as the player's, which is also the first row's, so a change of group alone
  // would not print the first heading.
  bool first = true;
  Group group = Group::kPlayer;
  for (const Option& row : kTable) {
    // Keys of the settings file alone are skipped before the group is looked at, so they cannot
    // bring up a heading.
    if (!row.option) continue;
    // The group's number is the index into the headings, so a new Group needs a heading at the
    // same position.
    if (first || row.group != group) text += kHeadings[static_cast<int>(row.group)];
    first = false;
    group = row.group;
    add(std::string(row.option) + (row.value_name ? std::string(" ") + row.value_name : ""),
        row.help);
    // The off form gets a line of its own right below, without a value name; a row that has one
    // must also have off_help.
    if (row.off_option) add(row.off_option, row.off_help);
  }
  return text +
         "\n"
         "Settings are read from $XDG_CONFIG_HOME/quibbletronix/settings.ini\n"
         "(~/.config/quibbletronix/settings.ini); options win over them.\n";
}

}  // namespace settings
