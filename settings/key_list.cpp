// The game's keys and the host's own (F1, Escape, Alt+Enter).
#include "settings/key_list.h"

#include <algorithm>

namespace settings {

// Keeps the key help as fixed rows and lays them out as text. KeyListLines walks the rows of
// KeyList and pads the keys into a column, so a row edited here also changes what UsageText
// prints. The rows only describe the keys; no key is bound to an action here.
const std::vector<KeyRow>& KeyList(void) {
  static const std::vector<KeyRow> kRows = {
      {"P", "play or pause (the game starts paused)"},
      {"mouse", "move the paddle"},
      {"mouse, right button held", "turn and move the camera"},
      {"Up / Down", "fly forward / back"},
      {"Left / Right", "turn left / right"},
      {"Z / X", "step left / right"},
      {"Home / End", "rise / sink"},
      {"Page Up / Page Down", "look up / down"},
      {"Shift / Ctrl / M (held)", "camera fast / slow / very fast"},
      {"R", "next camera view"},
      {"H", "camera back to its first place and view"},
      {"C", "auto-play on or off"},
      {"S", "restart the level (the score stays)"},
      {"L (held)", "show the frame rate"},
      {"E (held)", "knock every brick out"},
      {"I (held)", "print the camera and ball on the console"},
      {"O / U", "show the console / the 3D view again"},
      {"Escape", "let the mouse go (a click takes it back)"},
      {"F1", "show or hide this list"},
      {"Alt+Enter", "full screen and back"},
      {"Q or F2", "quit"},
  };
  return kRows;
}

std::vector<std::string> KeyListLines(void) {
  // "mouse, right button held" has 24 characters, which with two blanks makes 26.
  const size_t kWidth = 26;  // the longest keys, and two blanks
  std::vector<std::string> lines;
  for (const KeyRow& row : KeyList()) {
    std::string keys = row.keys;
    // resize would cut a longer text, hence the max: keys of 30 characters get 32 and push only
    // their own line to the right.
    keys.resize(std::max(keys.size() + 2, kWidth), ' ');
    lines.push_back(keys + row.does);
  }
  return lines;
}

}  // namespace settings
