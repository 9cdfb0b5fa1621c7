// The game's keys as a player meets them, in one list: --help and the
// manual page begin with it, and F1 shows it over the picture.
#pragma once
#include <string>
#include <vector>

namespace settings {

struct KeyRow {
  const char* keys;  // "P", "Up / Down", "mouse"
  const char* does;  // what the game does with them
};

const std::vector<KeyRow>& KeyList(void);

// The rows as lines of text, the keys in a column of their own.
std::vector<std::string> KeyListLines(void);

}  // namespace settings
