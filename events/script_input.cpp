// The scripted input: events read from a file, each queued at the message
// pump of its frame, as the window system would have sent them.
#include "events/script_input.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>
#include <vector>

#include "events/record.h"
#include "files/input_file.h"
#include "files/printable.h"
#include "host/dinput.h"
#include "host/win32.h"
#include "host/window_layer.h"

const char* const kScriptButtonNames[4] = {"left", "right", "middle", "x1"};

namespace {
enum class Kind {
  kKey, kMouse, kMotion, kWheel, kButton, kClose, kFocus, kSize, kMove, kClock, kSeed
};

struct ScriptEvent {
  long frame;
  Kind kind;
  int code;   // key: virtual-key code; button: 0 left, 1 right, 2 middle, 3 x1
  bool down;  // key, button: down; focus: in
  // mouse, motion: the motion; wheel, clock, seed: dx the value; size, move:
  // x and y. 64 bits wide, so that a seed up to 2^32 - 1 fits where long has
  // 32 bits (Windows).
  long long dx, dy;
  int held;   // focus in: the buttons held (bit n for button n); -1 for those the script holds
};

std::vector<ScriptEvent> g_events;
size_t g_next = 0;
unsigned g_buttons = 0;  // the scripted mouse buttons held now

template <typename Number>
bool ParseLong(const std::string& word, long long min, long long max, Number& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}

// "focus in held left right" or "focus in held none": the buttons held as
// the window comes back, from the fourth word on.
bool ParseHeldButtons(const std::vector<std::string>& w, int& held) {
  if (w.size() < 5 || w[3] != "held") return false;
  held = 0;
  if (w.size() == 5 && w[4] == "none") return true;
  for (size_t i = 4; i < w.size(); i++) {
    int n = 0;
    while (n < 4 && w[i] != kScriptButtonNames[n]) n++;
    if (n == 4) return false;
    held |= 1 << n;
  }
  return true;
}

// One line's words to an event; the reason when they are not one.
bool ParseEvent(const std::vector<std::string>& w, ScriptEvent& e, std::string& why) {
  if (!ParseLong(w[0], 0, LONG_MAX, e.frame)) {
    why = "the frame number \"" + w[0] + "\" is not a whole number from 0";
    return false;
  }
  if (w.size() < 2) {
    why = "an event must follow the frame number";
    return false;
  }
  const std::string& verb = w[1];
  if (verb == "key") {
    if (w.size() != 4 || (w[2] != "down" && w[2] != "up")) {
      why = "expected \"key down NAME\" or \"key up NAME\"";
      return false;
    }
    e.kind = Kind::kKey;
    e.down = w[2] == "down";
    e.code = VkFromKeyName(w[3]);
    if (e.code == 0) {
      why = "unknown key \"" + w[3] + "\"";
      return false;
    }
    return true;
  }
  if (verb == "mouse" || verb == "motion") {
    e.kind = verb == "mouse" ? Kind::kMouse : Kind::kMotion;
    if (w.size() != 4 || !ParseLong(w[2], -1000000, 1000000, e.dx) ||
        !ParseLong(w[3], -1000000, 1000000, e.dy)) {
      why = "expected \"" + verb + " DX DY\" with two whole numbers";
      return false;
    }
    return true;
  }
  if (verb == "wheel") {
    e.kind = Kind::kWheel;
    if (w.size() == 3 && ParseLong(w[2], -1000000, 1000000, e.dx)) return true;
    why = "expected \"wheel N\" with a whole number";
    return false;
  }
  if (verb == "size" || verb == "move") {
    // The two words of the message: a size from 0, a position signed.
    bool size = verb == "size";
    e.kind = size ? Kind::kSize : Kind::kMove;
    long min = size ? 0 : -32768, max = size ? 65535 : 32767;
    if (w.size() == 4 && ParseLong(w[2], min, max, e.dx) && ParseLong(w[3], min, max, e.dy)) {
      return true;
    }
    why = size ? "expected \"size W H\" with two whole numbers from 0 to 65535"
               : "expected \"move X Y\" with two whole numbers from -32768 to 32767";
    return false;
  }
  if (verb == "clock") {
    e.kind = Kind::kClock;
    if (w.size() == 3 && ParseLong(w[2], 0, LONG_MAX, e.dx)) return true;
    why = "expected \"clock MS\" with a whole number of milliseconds from 0";
    return false;
  }
  if (verb == "seed") {
    e.kind = Kind::kSeed;
    if (e.frame == 0 && w.size() == 3 && ParseLong(w[2], 0, UINT_MAX, e.dx)) return true;
    why = "expected \"0 seed N\" with a whole number from 0 to 4294967295";
    return false;
  }
  if (verb == "button") {
    e.kind = Kind::kButton;
    if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
      for (int i = 0; i < 4; i++) {
        if (w[3] == kScriptButtonNames[i]) {
          e.code = i;
          e.down = w[2] == "down";
          return true;
        }
      }
    }
    why = "expected \"button down|up left|right|middle|x1\"";
    return false;
  }
  if (verb == "close" && w.size() == 2) {
    e.kind = Kind::kClose;
    return true;
  }
  if (verb == "focus" && w.size() >= 3 && (w[2] == "in" || w[2] == "out")) {
    e.kind = Kind::kFocus;
    e.down = w[2] == "in";
    e.held = -1;
    if (w.size() == 3) return true;
    if (e.down && ParseHeldButtons(w, e.held)) return true;
  }
  why = "unknown event \"" + verb + "\"";
  if (verb == "close" || verb == "focus") {
    why = "expected \"close\", \"focus in\" (or \"focus in held BUTTON...|none\") or \"focus out\"";
  }
  return false;
}

void SendEvent(const ScriptEvent& e) {
  switch (e.kind) {
    case Kind::kKey:
      PostKeyEvent(e.code, e.down);
      break;
    case Kind::kMouse:
      if (e.dx != 0) DiQueueEvent(DIMOFS_X, e.dx);
      if (e.dy != 0) DiQueueEvent(DIMOFS_Y, e.dy);
      break;
    case Kind::kMotion:
      DiQueueMotion(e.dx, e.dy);
      break;
    case Kind::kWheel:
      DiQueueEvent(DIMOFS_Z, e.dx);
      break;
    case Kind::kSize:
      ConsoleResize(static_cast<int>(e.dx), static_cast<int>(e.dy));
      PostWindowMessage(WM_SIZE, 0, PackWords(e.dx, e.dy));
      break;
    case Kind::kMove:
      PostWindowMessage(WM_MOVE, 0, PackWords(e.dx, e.dy));
      break;
    case Kind::kClock:
    case Kind::kSeed:
      break;  // taken by the clock and the start-up, never queued
    case Kind::kButton:
      if (e.down) g_buttons |= 1u << e.code;
      else g_buttons &= ~(1u << e.code);
      DiQueueEvent(DIMOFS_BUTTON0 + e.code, e.down ? 0x80 : 0);
      break;
    case Kind::kClose:
      PostWindowMessage(WM_CLOSE, 0, 0);
      break;
    case Kind::kFocus:
      PostFocusChange(e.down, e.held >= 0 ? static_cast<unsigned>(e.held) : g_buttons);
      break;
  }
}
}  // namespace

bool ParseScript(const std::string& text, const std::string& name, std::string& error) {
  std::vector<ScriptEvent> events;
  // A demo's seed and clock readings are no events: the start-up and the
  // clock take them, the readings in the order they were made.
  bool has_seed = false;
  unsigned seed = 0;
  std::vector<std::pair<long, long>> readings;
  std::istringstream in(text);
  std::string line;
  for (long number = 1; std::getline(in, line); number++) {
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    ScriptEvent e = {};
    std::string why;
    bool ok = ParseEvent(w, e, why);
    if (ok && e.kind == Kind::kSeed) {
      ok = !has_seed;
      if (!ok) why = "a second seed line";
      has_seed = true;
      seed = static_cast<unsigned>(e.dx);
    } else if (ok && e.kind == Kind::kClock) {
      ok = readings.empty() || (e.frame >= readings.back().first && e.dx >= readings.back().second);
      if (!ok) why = "a clock reading before the one above it";
      readings.emplace_back(e.frame, e.dx);
    } else if (ok) {
      events.push_back(e);
    }
    if (!ok) {
      // The reason quotes the line's words: shown bounded and printable.
      error = files::Printable(name) + ":" + std::to_string(number) + ": " + files::Printable(why);
      return false;
    }
  }
  // Events of one frame keep their order in the file.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  g_events = std::move(events);
  g_next = 0;
  g_buttons = 0;
  SetDemo(has_seed, seed, std::move(readings));
  return true;
}

bool LoadScript(const std::string& path, std::string& error) {
  // A regular file only (a FIFO or a device is refused, not waited on or
  // read without end), and of a bounded size, far above a demo of hours of
  // play (some 10 MB an hour).
  const size_t kLargestScript = 256u << 20;
  std::string text, why;
  if (!files::ReadInputFile(path, kLargestScript, text, why)) {
    error = "cannot read the input file \"" + files::Printable(path) + "\": " + why;
    return false;
  }
  return ParseScript(text, path, error);
}

void QueueScriptEvents(long frame) {
  while (g_next < g_events.size() && g_events[g_next].frame <= frame) {
    SendEvent(g_events[g_next++]);
  }
}

void ClearScript(void) {
  g_events.clear();
  g_next = 0;
  g_buttons = 0;
  SetDemo(false, 0, {});
}
