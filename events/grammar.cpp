// Reading and writing the lines of the scripted input and demos.
#include "events/grammar.h"

#include <strings.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <sstream>
#include <vector>

#include "events/whole_number.h"

// Turns the text lines of scripted input and demos into InputEvents and back. ParseScriptLine
// drops the comment, splits the rest into words and hands them to ParseWords, which chooses by the
// second word and either fills the event or gives a reason. FormatScriptLine writes the same words
// in the same order, and both directions index the same name tables, so a change to one side needs
// its match on the other. KeepWithinLines brings an event's values into the ranges the parser
// takes for its kind, and SplitScriptLines cuts a text into lines.
const char* const kButtonNames[kMouseButtons] = {"left", "right", "middle", "x1"};
// The index is the PadButton value, so the names must stay in the enum's order; the axis names
// below follow PadAxis in the same way.
const char* const kPadButtonNames[kPadButtons] = {"A",    "B",     "X",           "Y",
                                                  "Back", "Start", "LeftShoulder", "RightShoulder"};
const char* const kPadAxisNames[kPadAxes] = {"LeftX", "LeftY", "RightX", "RightY"};

namespace {
bool Number(const std::string& word, long long min, long long max, long long& out) {
  return ParseWholeNumber(word.c_str(), min, max, out);
}

// The type of `out` picks the overload: the frame is a long, x and y are long long. The cast loses
// nothing, as both bounds are longs, and `out` keeps its value on failure.
bool Number(const std::string& word, long min, long max, long& out) {
  long long value = 0;
  if (!ParseWholeNumber(word.c_str(), min, max, value)) return false;
  out = static_cast<long>(value);
  return true;
}

// Case counts here, unlike for the pad's names: "Left" gives -1.
int ButtonNumber(const std::string& name) {
  for (int n = 0; n < kMouseButtons; n++)
    if (name == kButtonNames[n]) return n;
  return -1;
}

// A name of the list, in any case; -1 when it is none of them.
int NameNumber(const char* const* names, int count, const std::string& name) {
  for (int n = 0; n < count; n++)
    if (strcasecmp(names[n], name.c_str()) == 0) return n;
  return -1;
}

// "pad button down|up NAME" or "pad axis NAME VALUE".
bool ParsePad(const std::vector<std::string>& w, InputEvent& e, std::string& why) {
  if (w.size() == 5 && w[2] == "button" && (w[3] == "down" || w[3] == "up")) {
    e.kind = EventKind::kPadButton;
    e.down = w[3] == "down";
    e.code = NameNumber(kPadButtonNames, kPadButtons, w[4]);
    // Code 0 is a real name ("A"), so only -1 means unknown. An unknown name falls through to the
    // reason below with the kind and code already set.
    if (e.code >= 0) return true;
  } else if (w.size() == 5 && w[2] == "axis") {
    e.kind = EventKind::kPadAxis;
    e.code = NameNumber(kPadAxisNames, kPadAxes, w[3]);
    if (e.code >= 0 && Number(w[4], -kPadMostValue, kPadMostValue, e.x)) return true;
  }
  why = "expected \"pad button down|up A|B|X|Y|Back|Start|LeftShoulder|RightShoulder\" or "
        "\"pad axis LeftX|LeftY|RightX|RightY VALUE\" with a whole number from " +
        std::to_string(-kPadMostValue) + " to " + std::to_string(kPadMostValue);
  return false;
}

// "focus in held left right" or "focus in held none": the buttons held as
// the window comes back, from the fourth word on.
bool ParseHeldButtons(const std::vector<std::string>& w, unsigned& held) {
  // Five words is the least: frame, "focus", "in", "held" and one name, so a bare "held" is
  // refused.
  if (w.size() < 5 || w[3] != "held") return false;
  held = 0;
  // "none" counts only when it stands alone; in "none left" it is looked up as a button and fails.
  if (w.size() == 5 && w[4] == "none") return true;
  for (size_t i = 4; i < w.size(); i++) {
    int n = ButtonNumber(w[i]);
    if (n < 0) return false;
    // "left middle" gives 1 | 4 = 5; a name given twice sets the same bit again.
    held |= 1u << n;
  }
  return true;
}

// One line's words (a frame number first) to an event; the reason when
// they are not one.
bool ParseWords(const std::vector<std::string>& w, ScriptLine& out, std::string& why) {
  // The event is filled as the words are read, so after false it may be half set. At least one
  // word must be there, since w[0] is read before the count is checked.
  InputEvent& e = out.event;
  if (!Number(w[0], 0, LONG_MAX, e.frame)) {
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
    e.kind = EventKind::kKey;
    e.down = w[2] == "down";
    e.code = VkFromKeyName(w[3]);
    if (e.code == 0) {
      why = "unknown key \"" + w[3] + "\"";
      return false;
    }
    return true;
  }
  if (verb == "mouse" || verb == "motion") {
    e.kind = verb == "mouse" ? EventKind::kMouse : EventKind::kMotion;
    // The count is tested first, so that w[2] and w[3] are read only when they exist.
    if (w.size() != 4 || !Number(w[2], -kMaxMotion, kMaxMotion, e.x) ||
        !Number(w[3], -kMaxMotion, kMaxMotion, e.y)) {
      why = "expected \"" + verb + " DX DY\" with two whole numbers from " +
            std::to_string(-kMaxMotion) + " to " + std::to_string(kMaxMotion);
      return false;
    }
    return true;
  }
  if (verb == "wheel") {
    e.kind = EventKind::kWheel;
    if (w.size() == 3 && Number(w[2], -kMaxMotion, kMaxMotion, e.x)) return true;
    why = "expected \"wheel N\" with a whole number from " + std::to_string(-kMaxMotion) +
          " to " + std::to_string(kMaxMotion);
    return false;
  }
  if (verb == "size" || verb == "move") {
    // The two words of the message: a position signed; a size from 0 and
    // bounded, as the console surface is made that size.
    bool size = verb == "size";
    e.kind = size ? EventKind::kSize : EventKind::kMove;
    long min = size ? 0 : -32768, max = size ? kMaxSize : 32767;
    if (w.size() == 4 && Number(w[2], min, max, e.x) && Number(w[3], min, max, e.y)) {
      return true;
    }
    why = size ? "expected \"size W H\" with two whole numbers from 0 to " + std::to_string(kMaxSize)
               : "expected \"move X Y\" with two whole numbers from -32768 to 32767";
    return false;
  }
  if (verb == "clock") {
    e.kind = EventKind::kClock;
    if (w.size() == 3 && Number(w[2], 0, kMaxClock, e.x)) return true;
    why = "expected \"clock MS\" with a whole number of milliseconds from 0 to " +
          std::to_string(kMaxClock);
    return false;
  }
  if (verb == "seed") {
    e.kind = EventKind::kSeed;
    // A seed is taken at frame 0 only: "3 seed 7" is refused though its number is in range.
    if (e.frame == 0 && w.size() == 3 && Number(w[2], 0, UINT_MAX, e.x)) return true;
    why = "expected \"0 seed N\" with a whole number from 0 to 4294967295";
    return false;
  }
  if (verb == "button") {
    e.kind = EventKind::kButton;
    if (w.size() == 4 && (w[2] == "down" || w[2] == "up") && ButtonNumber(w[3]) >= 0) {
      e.code = ButtonNumber(w[3]);
      e.down = w[2] == "down";
      return true;
    }
    why = "expected \"button down|up left|right|middle|x1\"";
    return false;
  }
  if (verb == "pad") return ParsePad(w, e, why);
  if ((verb == "close" || verb == "pause" || verb == "home") && w.size() == 2) {
    e.kind = verb == "close" ? EventKind::kClose
             : verb == "pause" ? EventKind::kPause
                               : EventKind::kHome;
    return true;
  }
  if (verb == "focus" && w.size() >= 3 && (w[2] == "in" || w[2] == "out")) {
    e.kind = EventKind::kFocus;
    e.down = w[2] == "in";
    if (w.size() == 3) return true;
    // Tells "focus in" from "focus in held none", which both leave held at 0. After "out" the list
    // is not even read, so "focus out held left" is refused.
    out.held_given = e.down && ParseHeldButtons(w, e.held);
    if (out.held_given) return true;
  }
  // Words after "close" or "pause" and a malformed "focus" end up here too, so the general reason
  // is set first and then replaced for those verbs.
  why = "unknown event \"" + verb + "\"";
  if (verb == "pause") why = "expected \"pause\" alone";
  if (verb == "close" || verb == "focus") {
    why = "expected \"close\", \"focus in\" (or \"focus in held BUTTON...|none\") or \"focus out\"";
  }
  return false;
}
}  // namespace

void KeepWithinLines(InputEvent& e) {
  auto within = [](long long& value, long long bound) {
    // A pad axis at 400000 becomes 327670, the bound ParsePad accepts.
    value = std::clamp<long long>(value, -bound, bound);
  };
  switch (e.kind) {
    case EventKind::kMouse:
    case EventKind::kMotion:
      within(e.x, kMaxMotion);
      within(e.y, kMaxMotion);
      return;
    case EventKind::kWheel:
      within(e.x, kMaxMotion);
      return;
    case EventKind::kSize:
      e.x = std::clamp<long long>(e.x, 0, kMaxSize);
      e.y = std::clamp<long long>(e.y, 0, kMaxSize);
      return;
    // Wrapped, not clamped: the cast keeps the low 16 bits, so 65526 becomes -10 where a clamp
    // would give 32767.
    case EventKind::kMove:
      // The message's signed words, as the window procedure reads them.
      e.x = static_cast<int16_t>(e.x);
      e.y = static_cast<int16_t>(e.y);
      return;
    case EventKind::kPadAxis:
      within(e.x, kPadMostValue);
      return;
    default:
      return;
  }
}

// Empty lines are kept, so an index still tells the line's place in the text: "a\r\n\nb" gives
// "a", "" and "b", with last_unended true.
std::vector<std::string> SplitScriptLines(const std::string& text, bool& last_unended) {
  std::vector<std::string> lines;
  std::string line;
  for (size_t i = 0; i < text.size(); i++) {
    if (text[i] != '\n' && text[i] != '\r') {
      line += text[i];
      continue;
    }
    // Takes "\r\n" as one line end; otherwise each would add an empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') i++;
    lines.push_back(std::move(line));
    // A moved-from string may hold anything, so it is emptied before the next line is gathered.
    line.clear();
  }
  last_unended = !line.empty();
  if (last_unended) lines.push_back(std::move(line));
  return lines;
}

// A line with no words is a success too, with `blank` left as ScriptLine starts it, so look at
// `blank` before using the event.
bool ParseScriptLine(const std::string& line, ScriptLine& out, std::string& why) {
  out = ScriptLine();
  // Without a '#', find gives npos and substr keeps the whole line. "12 wheel 120#up" leaves "12
  // wheel 120".
  std::istringstream words(line.substr(0, line.find('#')));
  std::vector<std::string> w;
  for (std::string word; words >> word;) w.push_back(word);
  if (w.empty()) return true;
  out.blank = false;
  return ParseWords(w, out, why);
}

std::string FormatScriptLine(const InputEvent& e, bool with_held) {
  std::string line = std::to_string(e.frame) + " ";
  auto pair = [](long x, long y) { return std::to_string(x) + " " + std::to_string(y); };
  switch (e.kind) {
    case EventKind::kKey:
      return line + "key " + (e.down ? "down " : "up ") + KeyNameFromVk(e.code);
    case EventKind::kMouse: return line + "mouse " + pair(e.x, e.y);
    case EventKind::kMotion: return line + "motion " + pair(e.x, e.y);
    case EventKind::kWheel: return line + "wheel " + std::to_string(e.x);
    case EventKind::kButton:
      // The mask keeps the index within the four names and relies on kMouseButtons being 4.
      return line + "button " + (e.down ? "down " : "up ") + kButtonNames[e.code & 3];
    case EventKind::kFocus: {
      line += e.down ? "focus in" : "focus out";
      // The list is written only for a gained focus and on request; DemoWriter asks when the held
      // buttons differ from those its own lines add up to.
      if (!e.down || !with_held) return line;
      line += " held";
      for (int n = 0; n < kMouseButtons; n++)
        if (e.held & (1u << n)) line += std::string(" ") + kButtonNames[n];
      // Held 5 gives "held left middle". With no bit set "none" is needed, as ParseHeldButtons
      // refuses "held" with nothing after it.
      return e.held == 0 ? line + " none" : line;
    }
    case EventKind::kSize: return line + "size " + pair(e.x, e.y);
    case EventKind::kMove: return line + "move " + pair(e.x, e.y);
    case EventKind::kClose: return line + "close";
    case EventKind::kPause: return line + "pause";
    case EventKind::kHome: return line + "home";
    case EventKind::kClock: return line + "clock " + std::to_string(e.x);
    case EventKind::kSeed: return line + "seed " + std::to_string(e.x);
    case EventKind::kPadButton:
      return line + "pad button " + (e.down ? "down " : "up ") +
             kPadButtonNames[e.code >= 0 && e.code < kPadButtons ? e.code : 0];
    case EventKind::kPadAxis:
      return line + "pad axis " + kPadAxisNames[e.code >= 0 && e.code < kPadAxes ? e.code : 0] +
             " " + std::to_string(e.x);
  }
  return line;
}
