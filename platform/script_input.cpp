// The scripted input: events read from a file, each queued at the message
// pump of its frame, as the window system would have sent them.
#include "platform/script_input.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "platform/dinput.h"
#include "platform/win32.h"
#include "platform/window_layer.h"

namespace {
// Turns a text script into a list of events sorted by frame and replays them as key, mouse,
// button, close and focus input. LoadScript reads the file and hands its text to ParseScript,
// which swaps in the new list only once every line has parsed, so a bad script leaves the earlier
// one in place. QueueScriptEvents then walks the list with a cursor that moves only forward, so
// its frame numbers are expected to rise from call to call. Loading or clearing a script resets
// the cursor and the held buttons.
enum class Kind { kKey, kMouse, kButton, kClose, kFocus };

struct ScriptEvent {
  long frame;
  Kind kind;
  int code;   // key: virtual-key code; button: 0 left, 1 right, 2 middle
  bool down;  // key, button: down; focus: in
  long dx, dy;
};

std::vector<ScriptEvent> g_events;
size_t g_next = 0;
// Bit n stands for button code n, so left and middle held together give 1 | 4 = 5; a focus event
// passes this mask on.
unsigned g_buttons = 0;  // the scripted mouse buttons held now

bool ParseLong(const std::string& word, long min, long max, long& out) {
  if (word.empty()) return false;
  char* end = nullptr;
  // strtol reports overflow through errno and does not clear it on success, so it is zeroed first.
  // The end check refuses trailing characters: "12x" stops at the x and fails. out is written only
  // on success.
  errno = 0;
  long value = std::strtol(word.c_str(), &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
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
  if (verb == "mouse") {
    e.kind = Kind::kMouse;
    if (w.size() != 4 || !ParseLong(w[2], -1000000, 1000000, e.dx) ||
        !ParseLong(w[3], -1000000, 1000000, e.dy)) {
      why = "expected \"mouse DX DY\" with two whole numbers";
      return false;
    }
    return true;
  }
  if (verb == "button") {
    e.kind = Kind::kButton;
    static const char* const kButtons[] = {"left", "right", "middle"};
    if (w.size() == 4 && (w[2] == "down" || w[2] == "up")) {
      for (int i = 0; i < 3; i++) {
        if (w[3] == kButtons[i]) {
          e.code = i;
          e.down = w[2] == "down";
          return true;
        }
      }
    }
    why = "expected \"button down|up left|right|middle\"";
    return false;
  }
  if (verb == "close" && w.size() == 2) {
    e.kind = Kind::kClose;
    return true;
  }
  if (verb == "focus" && w.size() == 3 && (w[2] == "in" || w[2] == "out")) {
    e.kind = Kind::kFocus;
    e.down = w[2] == "in";
    return true;
  }
  why = "unknown event \"" + verb + "\"";
  // Reached by a known verb with the wrong words after it, such as "close now", so the usage
  // replaces the unknown-event text.
  if (verb == "close" || verb == "focus") why = "expected \"close\", \"focus in\" or \"focus out\"";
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
    case Kind::kButton:
      if (e.down) g_buttons |= 1u << e.code;
      else g_buttons &= ~(1u << e.code);
      DiQueueEvent(DIMOFS_BUTTON0 + e.code, e.down ? 0x80 : 0);
      break;
    case Kind::kClose:
      PostWindowMessage(WM_CLOSE, 0, 0);
      break;
    case Kind::kFocus:
      PostFocusChange(e.down, g_buttons);
      break;
  }
}
}  // namespace

bool ParseScript(const std::string& text, const std::string& name, std::string& error) {
  std::vector<ScriptEvent> events;
  std::istringstream in(text);
  std::string line;
  for (long number = 1; std::getline(in, line); number++) {
    // Without a # find gives npos and substr keeps the whole line. The carriage return of a CRLF
    // ending counts as white space for >>, so it never ends up in a word.
    line = line.substr(0, line.find('#'));
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) w.push_back(word);
    if (w.empty()) continue;
    ScriptEvent e = {};
    std::string why;
    if (!ParseEvent(w, e, why)) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
    events.push_back(e);
  }
  // Events of one frame keep their order in the file.
  std::stable_sort(events.begin(), events.end(),
                   [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
  g_events = std::move(events);
  g_next = 0;
  g_buttons = 0;
  return true;
}

bool LoadScript(const std::string& path, std::string& error) {
  std::ifstream file(path, std::ios::binary);
  // A folder opens like a file and then reads as empty: refuse it too.
  std::error_code ec;
  if (!file || std::filesystem::is_directory(path, ec)) {
    error = "cannot read the input file \"" + path + "\"";
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  return ParseScript(text.str(), path, error);
}

void QueueScriptEvents(long frame) {
  // Events of a skipped frame are sent late, not lost: with events at 3, 5 and 5, a call for 4
  // sends the first and a call for 5 the other two.
  while (g_next < g_events.size() && g_events[g_next].frame <= frame) {
    SendEvent(g_events[g_next++]);
  }
}

void ClearScript(void) {
  g_events.clear();
  g_next = 0;
  g_buttons = 0;
}
