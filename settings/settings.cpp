#include "settings/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>

#include "files/input_file.h"
#include "files/printable.h"

namespace settings {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t kMostBytes = 64 * 1024;

std::string Trim(const std::string& text) {
  size_t begin = text.find_first_not_of(" \t");
  // Text of blanks alone ends here; past this line a non-blank exists, so the search from the back
  // must find one too.
  if (begin == std::string::npos) return "";
  size_t end = text.find_last_not_of(" \t");
  return text.substr(begin, end - begin + 1);
}

std::string Lower(std::string text) {
  for (char& c : text) {
    // Only ASCII letters change, whatever the locale; the bytes of UTF-8 sequences pass through.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// A value or a key quoted in a warning, so that a damaged file can neither
// drive the terminal nor make a line of megabytes.
std::string Quoted(const std::string& text) { return "\"" + files::Printable(text, 60) + "\""; }

// Takes the number only if it fills the whole text and lies within min to max, so "12px", "+5" and
// " 5" are refused. The limits must themselves fit an int, because the range check on the long is
// what keeps the cast exact. On failure `out` keeps its old value.
bool WholeNumber(const std::string& text, long min, long max, int& out) {
  long value = 0;
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || at != end || value < min || value > max) return false;
  out = static_cast<int>(value);
  return true;
}

// A decimal number written out whole, as from_chars reads it.
bool ReadDecimal(const std::string& text, double& value) {
#if defined(__EMSCRIPTEN__)
  // kept: emscripten's libc++ reads no floating point with from_chars; the
  // C library's strtod does, once what from_chars refuses and strtod takes
  // (a sign '+', leading blanks, hexadecimal) is refused first.
  if (text.empty() || text[0] == '+' || text.find_first_of(" \t\n\v\f\rxXpP") != std::string::npos) {
    return false;
  }
  char* at = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an older error would
  // make a good number look bad.
  errno = 0;
  value = std::strtod(text.c_str(), &at);
  // Comparing with the string's size also refuses a text with a NUL inside, where strtod stops
  // early.
  return errno == 0 && at == text.c_str() + text.size();
#else
  const char* end = text.data() + text.size();
  auto [at, error] = std::from_chars(text.data(), end, value);
  return !text.empty() && error == std::errc() && at == end;
#endif
}

bool Number(const std::string& text, double min, double max, double& out) {
  double value = 0;
  // NaN needs its own test: both ways of reading accept "nan", and the two range comparisons are
  // false for it.
  if (!ReadDecimal(text, value) || !std::isfinite(value) || value < min || value > max) {
    return false;
  }
  out = value;
  return true;
}

bool Flag(const std::string& text, bool& out) {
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
bool Pair(const std::string& text, char separator, long min_a, long min_b, long max, int& a, int& b) {
  // The first separator splits the text. A second one lands in the right half and fails there:
  // "640x480x2" leaves "480x2", which is no whole number.
  size_t at = text.find(separator);
  if (at == std::string::npos) return false;
  // Both halves go to locals first, so a good first half with a bad second changes neither a nor
  // b.
  int first, second;
  if (!WholeNumber(Trim(text.substr(0, at)), min_a, max, first) ||
      !WholeNumber(Trim(text.substr(at + 1)), min_b, max, second)) {
    return false;
  }
  a = first;
  b = second;
  return true;
}

const std::vector<Key> kKeys = {
    {"window_size", "640x480", "WxH, from 160x120 to 8192x8192",
     [](const std::string& t, Values& v) {
       return Pair(Lower(t), 'x', 160, 120, 8192, v.window_width, v.window_height);
     }},
    {"window_place", "auto", "auto, or X,Y of the window's top left corner",
     [](const std::string& t, Values& v) {
       // The flag is set before the numbers are checked, so "5;6" returns false with window_placed
       // already true. A parser therefore needs a record that can be thrown away.
       v.window_placed = Lower(t) != "auto";
       return !v.window_placed || Pair(t, ',', -32768, -32768, 32767, v.window_x, v.window_y);
     }},
    {"full_screen", "no", "yes or no",
     [](const std::string& t, Values& v) { return Flag(t, v.full_screen); }},
    {"scale", "1", "a whole number from 1 to 4",
     [](const std::string& t, Values& v) { return WholeNumber(t, 1, 4, v.scale); }},
    {"fit", "aspect", "aspect, integer or stretch",
     [](const std::string& t, Values& v) {
       const std::string word = Lower(t);
       if (word != "aspect" && word != "integer" && word != "stretch") return false;
       // Stored in lower case, so "Stretch" in the file arrives as "stretch".
       v.fit = word;
       return true;
     }},
    {"aa", "off", "off, 2, 3 or 4",
     [](const std::string& t, Values& v) {
       // Zero samples can only be asked for as "off": the digits "0" and "1" lie below the range
       // and are refused.
       if (Lower(t) != "off") return WholeNumber(t, 2, 4, v.aa);
       v.aa = 0;
       return true;
     }},
    {"color16", "no", "yes or no",
     [](const std::string& t, Values& v) { return Flag(t, v.color16); }},
    {"threads", "1", "a whole number from 0 to 64 (0: one per core)",
     [](const std::string& t, Values& v) { return WholeNumber(t, 0, 64, v.threads); }},
    {"mouse_sensitivity", "1", "a number from 0.1 to 10",
     [](const std::string& t, Values& v) { return Number(t, 0.1, 10, v.mouse_sensitivity); }},
    {"mouse_invert_y", "no", "yes or no",
     [](const std::string& t, Values& v) { return Flag(t, v.mouse_invert_y); }},
    {"pad_dead_zone", "0.2", "a number from 0 to 0.9",
     [](const std::string& t, Values& v) { return Number(t, 0, 0.9, v.pad_dead_zone); }},
    {"pad_speed", "1", "a number from 0.1 to 10",
     [](const std::string& t, Values& v) { return Number(t, 0.1, 10, v.pad_speed); }},
    {"volume", "70", "a whole number from 0 (silent) to 100",
     [](const std::string& t, Values& v) { return WholeNumber(t, 0, 100, v.volume); }},
};

// The match is exact, case included, so "Scale" is an unknown key although a value such as "YES"
// is taken in any case. The pointer leads into the constant table and must not be freed.
const Key* FindKey(const std::string& name) {
  for (const Key& key : kKeys) {
    if (name == key.name) return &key;
  }
  return nullptr;
}

// Removes characters from the end only, so a position in the result is the same position in the
// full line.
std::string WithoutEnd(const std::string& line) {
  std::string body = line;
  while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
  return body;
}

// One line of the file taken apart. `value_begin`/`value_end` bound the
// value's text in the line, so that a new value can take its place.
struct Line {
  bool is_setting = false;  // a "key = value" line (the key may be unknown)
  bool malformed = false;   // neither a setting, a comment nor blank
  std::string key, value;
  size_t value_begin = 0, value_end = 0;
};

// Positions count from the start of the full line, leading blanks and byte-order mark included,
// because Update cuts the raw line with them. In "fit = aspect # x" the '=' is at 4 and the '#' at
// 13, and the value runs from 6 up to 12.
Line TakeApart(const std::string& line) {
  Line parts;
  const std::string body = WithoutEnd(line);
  // Some editors start a file with the byte-order mark of UTF-8.
  const size_t start = body.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  const std::string trimmed = Trim(body.substr(start));
  // A commented-out key such as "# scale = 1" returns here with is_setting false, so Update leaves
  // it and adds the key at the end of the file.
  if (trimmed.empty() || trimmed[0] == '#') return parts;
  size_t equals = body.find('=');
  parts.key = equals == std::string::npos ? "" : Trim(body.substr(start, equals - start));
  if (parts.key.empty()) {
    parts.malformed = true;
    return parts;
  }
  parts.is_setting = true;
  // The value ends where a comment starts: a '#' at its start or after a space.
  size_t end = body.size();
  for (size_t i = equals + 1; i < body.size(); i++) {
    if (body[i] == '#' && (i == equals + 1 || body[i - 1] == ' ' || body[i - 1] == '\t')) {
      end = i;
      break;
    }
  }
  size_t begin = body.find_first_not_of(" \t", equals + 1);
  // With only blanks after the '=' there is no first character; begin then meets end, which gives
  // an empty value at the end of the line.
  if (begin == std::string::npos || begin > end) begin = end;
  while (end > begin && (body[end - 1] == ' ' || body[end - 1] == '\t')) end--;
  parts.value = body.substr(begin, end - begin);
  parts.value_begin = begin;
  parts.value_end = end;
  return parts;
}

// A line ends at LF, CR LF or a lone CR (as old editors end lines): the
// lines the player sees are the lines read and written back.
std::vector<std::string> SplitKeepingEnds(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) {
      end = text.size();
    } else {
      end += text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1;
    }
    lines.push_back(text.substr(start, end - start));
    start = end;
  }
  return lines;
}

}  // namespace

const std::vector<Key>& Keys(void) { return kKeys; }

std::string DefaultPath(void) {
#ifdef _WIN32
  // On Windows a user's program settings live in the roaming application data.
  const char* appdata = std::getenv("APPDATA");
  if (!appdata || !*appdata) return "";
  return std::string(appdata) + "/quibbletronix/settings.ini";
#endif
  // The standard says a relative XDG_CONFIG_HOME is to be ignored.
  const char* config = std::getenv("XDG_CONFIG_HOME");
  std::string folder;
  // An empty variable fails this test too, since its first character is the terminating zero, and
  // HOME is tried instead.
  if (config && config[0] == '/') {
    folder = config;
  } else {
    const char* home = std::getenv("HOME");
    if (!home || !*home) return "";
    folder = std::string(home) + "/.config";
  }
  return folder + "/quibbletronix/settings.ini";
}

Values Parse(const std::string& text, const std::string& name, std::vector<std::string>& warnings) {
  Values values;
  std::map<std::string, int> first_line;
  std::vector<std::string> lines = SplitKeepingEnds(text);
  for (size_t i = 0; i < lines.size(); i++) {
    const int number = static_cast<int>(i + 1);
    const std::string where = name + ":" + std::to_string(number) + ": ";
    const Line line = TakeApart(lines[i]);
    if (line.malformed) {
      warnings.push_back(where + Quoted(Trim(WithoutEnd(lines[i]))) +
                         " is not a \"key = value\" line; it is left out");
      continue;
    }
    if (!line.is_setting) continue;
    const Key* key = FindKey(line.key);
    if (!key) {
      warnings.push_back(where + "unknown key " + Quoted(line.key) +
                         "; it is kept in the file but not used");
      continue;
    }
    // The key is claimed before its value is checked, so a bad first line still shuts out later
    // ones: "scale = 9" and then "scale = 2" leave scale at 1, with two warnings.
    auto [first, is_new] = first_line.emplace(line.key, number);
    if (!is_new) {
      warnings.push_back(where + line.key + " was set on line " + std::to_string(first->second) +
                         " already; this line is left out");
      continue;
    }
    // The parser works on a copy that is kept only on success. Otherwise a refused window_place
    // would leave the window marked as placed, at 0,0.
    Values tried = values;
    if (key->parse(line.value, tried)) {
      values = tried;
    } else {
      warnings.push_back(where + "bad value " + Quoted(line.value) + " for " + key->name + " (" +
                         key->takes + "); the default " + key->default_text + " is used");
    }
  }
  return values;
}

File Read(const std::string& path, bool named) {
  File file;
  file.path = path;
  struct stat st;
  // Only ENOENT counts as missing. After any other stat failure the read is still tried, and if
  // that fails too the file is marked as not writable rather than taken for a new one.
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    if (named) file.warnings.push_back(path + ": there is no such settings file; the defaults are used");
    return file;
  }
  file.exists = true;
  std::string why;
  if (!files::ReadInputFile(path, kMostBytes, file.text, why)) {
    file.writable = false;
    file.text.clear();
    file.warnings.push_back(path + ": the settings file cannot be read (" + why +
                            "); the defaults are used");
    return file;
  }
  file.values = Parse(file.text, path, file.warnings);
  return file;
}

std::string Update(const std::string& text, const Changes& changes) {
  std::vector<std::string> lines = SplitKeepingEnds(text);
  std::string out;
  if (lines.empty()) {
    out = "# Quibbletronix settings: one \"key = value\" a line; '#' starts a comment.\n"
          "# The keys commented out hold their defaults (see the README).\n";
    for (const Key& key : kKeys) {
      const std::string* value = nullptr;
      for (const auto& change : changes) {
        if (change.first == key.name) value = &change.second;
      }
      out += value ? std::string(key.name) + " = " + *value + "\n"
                   : "# " + std::string(key.name) + " = " + key.default_text + "\n";
    }
    return out;
  }
  std::vector<bool> done(changes.size(), false);
  for (std::string& raw : lines) {
    const Line line = TakeApart(raw);
    for (size_t c = 0; line.is_setting && c < changes.size(); c++) {
      if (done[c] || line.key != changes[c].first) continue;
      const bool spaced = line.value_begin > 0 && raw[line.value_begin - 1] != '=';
      // A comment right after an empty value ("key =# note") starts a
      // comment only with a blank before it once the value is there.
      const bool comment_next = raw.compare(line.value_end, 1, "#") == 0;
      raw = raw.substr(0, line.value_begin) + (spaced ? "" : " ") + changes[c].second +
            (comment_next ? " " : "") + raw.substr(line.value_end);
      done[c] = true;
      break;
    }
    out += raw;
  }
  if (!out.empty() && out.back() != '\n') out += '\n';
  for (size_t c = 0; c < changes.size(); c++) {
    if (!done[c]) out += changes[c].first + " = " + changes[c].second + "\n";
  }
  return out;
}

// Pair reads this form back; the limits of window_size are not checked here.
std::string SizeText(int width, int height) {
  return std::to_string(width) + "x" + std::to_string(height);
}
std::string PlaceText(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }
std::string FlagText(bool on) { return on ? "yes" : "no"; }

}  // namespace settings
