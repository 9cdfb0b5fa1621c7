// The player's settings: plain "key = value" lines in a file of the
// standard per-user place, read at start-up and written back with what the
// player changed in the game. Comments, blank lines, bad lines and keys
// this version does not know stay in the file as the player wrote them.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace settings {

// What the file can set; each member starts at the key's default.
struct Values {
  int window_width = 640, window_height = 480;  // window_size: the client area
  bool window_placed = false;                   // window_place: auto
  int window_x = 0, window_y = 0;               //   or where the window's corner goes
  bool full_screen = false;
  int scale = 1;                // the 3D display at scale times 640x480
  std::string fit = "aspect";   // aspect, integer or stretch
  int aa = 0;                   // 0: off; else N by N samples a pixel
  bool color16 = false;
  int threads = 1;              // drawing threads; 0: one per core
  double mouse_sensitivity = 1; // the pointer's motion times this
  bool mouse_invert_y = false;  // pointer up is down
  double pad_dead_zone = 0.2;   // share of a stick's travel that does nothing
  double pad_speed = 1;         // the paddle's speed from the stick, times this
  int volume = 70;              // the sound's, 0 silent to 100
  bool operator==(const Values&) const = default;
};

// One key of the file: its name, its default as the file writes it, and
// the values it takes, as the warnings and the README say them.
struct Key {
  const char* name;
  const char* default_text;
  const char* takes;
  bool (*parse)(const std::string& text, Values& values);  // false: a bad value
};
const std::vector<Key>& Keys(void);

// $XDG_CONFIG_HOME/quibbletronix/settings.ini, or under ~/.config when the
// variable is unset or not an absolute path; "" when neither is known.
std::string DefaultPath(void);

struct File {
  std::string path;
  bool exists = false;
  // False when something is there that was not read (a folder, a file too
  // large or unreadable): it is then never written over.
  bool writable = true;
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
std::string SizeText(int width, int height);
std::string PlaceText(int x, int y);
std::string FlagText(bool on);

}  // namespace settings
