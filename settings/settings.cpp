#include "settings/settings.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <map>

#include "files/input_file.h"
#include "files/printable.h"
#include "settings/text.h"

namespace settings {

namespace {

// A settings file is a few hundred bytes; anything far larger is not one.
constexpr size_t kMostBytes = 64 * 1024;

// A value or a key quoted in a warning, so that a damaged file can neither
// drive the terminal nor make a line of megabytes.
std::string Quoted(const std::string& text) { return "\"" + files::Printable(text, 60) + "\""; }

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

Line TakeApart(const std::string& line) {
  Line parts;
  const std::string body = WithoutEnd(line);
  // Some editors start a file with the byte-order mark of UTF-8.
  const size_t start = body.rfind("\xEF\xBB\xBF", 0) == 0 ? 3 : 0;
  const std::string trimmed = Trim(body.substr(start));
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
    const Option* key = FindKey(line.key);
    if (!key) {
      warnings.push_back(where + "unknown key " + Quoted(line.key) +
                         "; it is kept in the file but not used");
      continue;
    }
    auto [first, is_new] = first_line.emplace(line.key, number);
    if (!is_new) {
      warnings.push_back(where + line.key + " was set on line " + std::to_string(first->second) +
                         " already; this line is left out");
      continue;
    }
    if (!ReadValue(*key, line.value, values)) {
      warnings.push_back(where + "bad value " + Quoted(line.value) + " for " + key->key + " (" +
                         key->takes + "); the default " + key->default_text + " is used");
    }
  }
  return values;
}

File Read(const std::string& path, bool named) {
  File file;
  file.path = path;
  struct stat st;
  if (stat(path.c_str(), &st) != 0 && errno == ENOENT) {
    if (named) file.warnings.push_back(path + ": there is no such settings file; the defaults are used");
    return file;
  }
  file.exists = true;
  std::string why;
  if (!files::ReadInputFile(path, kMostBytes, file.text, why)) {
    file.writable = false;
    file.unread = why;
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
          "# The keys commented out hold their defaults (see the player's manual).\n";
    for (const Option& key : Keys()) {
      const std::string* value = nullptr;
      for (const auto& change : changes) {
        if (change.first == key.key) value = &change.second;
      }
      out += value ? std::string(key.key) + " = " + *value + "\n"
                   : "# " + std::string(key.key) + " = " + key.default_text + "\n";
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

std::string SizeText(long long width, long long height) {
  Values values;
  values.window_width = width;
  values.window_height = height;
  return ValueText(*FindKey("window_size"), values);
}
std::string PlaceText(long long x, long long y) {
  Values values;
  values.window_placed = true;
  values.window_x = x;
  values.window_y = y;
  return ValueText(*FindKey("window_place"), values);
}
std::string FlagText(bool on) { return on ? "yes" : "no"; }

}  // namespace settings
