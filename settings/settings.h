// The player's settings: plain "key = value" lines in a file of the
// standard per-user place, read at start-up and written back with what the
// player changed in the game. Comments, blank lines, bad lines and keys
// this version does not know stay in the file as the player wrote them.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "settings/option_table.h"

namespace settings {

// $XDG_CONFIG_HOME/quibbletronix/settings.ini, or under ~/.config when the
// variable is unset or not an absolute path; "" when neither is known.
std::string DefaultPath(void);

struct File {
  std::string path;
  bool exists = false;
  // False when something is there that was not read (a folder, a file too
  // large or unreadable): it is then never written over.
  bool writable = true;
  std::string unread;  // why it was not read, when it is there and was not
  std::string text;  // as read
  Values values;
  std::vector<std::string> warnings;  // each names the file and, for a line, its number
};

// Reads and parses the file. A missing file gives the defaults, with a
// warning only when `named` (the player gave its name).
File Read(const std::string& path, bool named);

// The values of the text. A bad line (not "key = value", an unknown key, a
// bad value, a key given again) adds one warning "NAME:LINE: ..." and
// leaves its key at the default (a repeated key: at its first value).
Values Parse(const std::string& text, const std::string& name, std::vector<std::string>& warnings);

// The text with the keys set to the values: the first line of each key
// gets the new value (its spacing and comment kept), a key without a line
// gets one at the end; every other line stays as it is. From an empty text,
// a new file of every key, commented out at its default unless set.
typedef std::vector<std::pair<std::string, std::string>> Changes;
std::string Update(const std::string& text, const Changes& changes);

// Values as the file writes them.
std::string SizeText(long long width, long long height);
std::string PlaceText(long long x, long long y);
std::string FlagText(bool on);

}  // namespace settings
