// Fuzz target of the settings file: its reader and its write-back. Each
// input is a settings file as a player or an editor may have left it.
//   - Every value read is one its key takes: a file of every key at the
//     values read reads back to the same values, without a warning.
//   - Every warning names the file and a line of it, and is one printable
//     line of bounded length.
//   - The game's write-back (the window's size, place and full screen, each
//     changed or not as the input's last byte says) keeps every other line
//     as it was, reads back to the new values with every other key as
//     before, and brings no warning the file did not have.
// A fault aborts, and the fuzzer keeps the input as a finding.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "settings/settings.h"

namespace {

using settings::Values;

constexpr size_t kLongestWarning = 400;

[[noreturn]] void Fail(const std::string& why, const std::string& text) {
  std::fprintf(stderr, "settings_fuzz: %s\n--- the text:\n%s\n---\n", why.c_str(), text.c_str());
  std::abort();
}

// The file's lines as a player sees them: a line ends at LF, CR LF or a
// lone CR; each without its end.
std::vector<std::string> LinesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] == '\n' || text[i] == '\r') {
      if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
      lines.push_back(line);
      line.clear();
    } else {
      line += text[i];
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

std::string Decimal(double value) {
  char buffer[64];
  auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (error != std::errc()) std::abort();
  return std::string(buffer, end);
}

// The values as a file of every key.
std::string FileOf(const Values& v) {
  return "window_size = " + settings::SizeText(v.window_width, v.window_height) + "\n" +
         "window_place = " + (v.window_placed ? settings::PlaceText(v.window_x, v.window_y) : "auto") +
         "\nfull_screen = " + settings::FlagText(v.full_screen) + "\n" +
         "scale = " + std::to_string(v.scale) + "\nfit = " + v.fit + "\n" +
         "aa = " + (v.aa ? std::to_string(v.aa) : "off") + "\n" +
         "color16 = " + settings::FlagText(v.color16) + "\n" +
         "threads = " + std::to_string(v.threads) + "\n" +
         "mouse_sensitivity = " + Decimal(v.mouse_sensitivity) + "\n" +
         "mouse_invert_y = " + settings::FlagText(v.mouse_invert_y) + "\n" +
         "pad_dead_zone = " + Decimal(v.pad_dead_zone) + "\n" +
         "pad_speed = " + Decimal(v.pad_speed) + "\n";
}

void CheckWarnings(const std::vector<std::string>& warnings, size_t line_count,
                   const std::string& text) {
  for (const std::string& warning : warnings) {
    size_t line = 0;
    const char* digits = warning.c_str() + 2;
    auto [end, error] = std::from_chars(digits, warning.c_str() + warning.size(), line);
    if (warning.rfind("f:", 0) != 0 || error != std::errc() || *end != ':' || line < 1 ||
        line > line_count) {
      Fail("a warning that names no line of the file: " + warning, text);
    }
    if (warning.size() > kLongestWarning) {
      Fail("a warning of " + std::to_string(warning.size()) + " bytes", text);
    }
    for (unsigned char c : warning) {
      if (c < 0x20 || c == 0x7F) Fail("a warning with a control byte: " + warning, text);
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::vector<std::string> lines = LinesOf(text);
  std::vector<std::string> warnings;
  const Values read = settings::Parse(text, "f", warnings);
  CheckWarnings(warnings, lines.size(), text);

  std::vector<std::string> again_warnings;
  if (!(settings::Parse(FileOf(read), "g", again_warnings) == read) || !again_warnings.empty()) {
    Fail("a value read that its key does not take:\n" + FileOf(read), text);
  }

  // What the game writes back: the keys its window changes.
  const unsigned pick = size ? data[size - 1] : 7;
  Values wanted = read;
  settings::Changes changes;
  if (pick & 1) {
    wanted.window_width = 1024;
    wanted.window_height = 768;
    changes.push_back({"window_size", settings::SizeText(1024, 768)});
  }
  if (pick & 2) {
    wanted.window_placed = true;
    wanted.window_x = -5;
    wanted.window_y = 7;
    changes.push_back({"window_place", settings::PlaceText(-5, 7)});
  }
  if (pick & 4) {
    wanted.full_screen = !read.full_screen;
    changes.push_back({"full_screen", settings::FlagText(wanted.full_screen)});
  }
  const std::string updated = settings::Update(text, changes);
  std::vector<std::string> updated_warnings;
  if (!(settings::Parse(updated, "f", updated_warnings) == wanted)) {
    Fail("the file written back does not read back to the new values:\n" + updated, text);
  }
  const std::set<std::string> old_warnings(warnings.begin(), warnings.end());
  for (const std::string& warning : updated_warnings) {
    if (!old_warnings.count(warning)) Fail("the file written back warns anew: " + warning, text);
  }

  // Each line stays but one line a change (its key's first, or one added
  // at the end), and a changed line is a good line on its own.
  if (text.empty()) return 0;  // a new file of every key
  const std::vector<std::string> updated_lines = LinesOf(updated);
  if (updated_lines.size() < lines.size() || updated_lines.size() > lines.size() + changes.size()) {
    Fail("the file written back has other lines:\n" + updated, text);
  }
  size_t changed_lines = updated_lines.size() - lines.size();
  for (size_t i = 0; i < lines.size(); i++) {
    if (updated_lines[i] == lines[i]) continue;
    std::vector<std::string> line_warnings;
    settings::Parse(updated_lines[i], "h", line_warnings);
    if (++changed_lines > changes.size() || !line_warnings.empty()) {
      Fail("the file written back changed line " + std::to_string(i + 1) + ":\n" + updated, text);
    }
  }
  return 0;
}
