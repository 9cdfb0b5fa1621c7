// The one table of what a run can be told: every command-line option and
// every key of the settings file, with its kind, bounds, default and help.
// The usage text, the command line's parser, the settings file's keys and
// its reader's checks all come from it; a value is read the same way
// wherever it is given. It is data only: the shell decides what each value
// does to the run (shell/options.cpp).
#pragma once
#include <string>
#include <vector>

namespace settings {

// Every value a run can be given, each member at its default. A setting
// and the option that gives it share a member.
struct Values {
  // Settings (the file's keys), most also options.
  long long window_width = 640, window_height = 480;  // window_size, --size: the client area
  bool window_placed = false;                         // window_place: auto
  long long window_x = 0, window_y = 0;               //   or where the window's corner goes
  bool full_screen = false;
  long long scale = 1;         // the 3D display at scale times 640x480
  std::string fit = "aspect";  // one of the words of its row
  long long aa = 0;            // 0 or 1: off; else N by N samples a pixel
  bool color16 = false;
  long long threads = 1;         // drawing threads; 0: one per core
  double mouse_sensitivity = 1;  // the pointer's motion times this
  bool mouse_invert_y = false;   // pointer up is down
  double pad_dead_zone = 0.2;    // share of a stick's travel that does nothing
  double pad_speed = 1;          // the paddle's speed from the stick, times this
  long long volume = 70;         // the sound's, 0 silent to 100 (not input: a demo sounds at any)
  bool hints = true;               // words over the picture: the pause's hint, F1's keys, notices
  bool pause_on_focus_loss = true;  // a window that loses the focus pauses the game
  // Options only.
  std::string data, input, record, trace, screenshot, audio_out, config;
  bool headless = false, board_busy = false, frame_stats = false, redraw_all = false;
  bool no_config = false, help = false, version = false;
  long long frames = -1;    // -1: the run does not end after a count of frames
  long long seed = -1;      // -1: seeded by the calendar time
  long long frame_ms = -1;  // -1: the real clock
  long long boards = 1, mouse_fail = 0;
  bool operator==(const Values&) const = default;
};

enum class Kind {
  kFlag,     // the command line: present or not (or its off form); the file: yes or no
  kWhole,    // a whole number from min to max (or the row's off word, as 0)
  kDecimal,  // a decimal number from min to max
  kSize,     // WxH: a width from min to max, a height from min_second to max
  kPlace,    // X,Y, each from min to max, or the row's word for none ("auto")
  kWord,     // one of the row's words, in any case
  kPath,     // a file or folder name, not empty
};

// Whom an option is for, in the order --help may list them.
enum class Group { kPlayer, kTesting };

struct Option {
  const char* option = nullptr;      // "--aa"; null: a key of the settings file only
  const char* off_option = nullptr;  // a flag's form that turns it off ("--windowed")
  const char* key = nullptr;         // "aa"; null: the command line only
  Kind kind = Kind::kFlag;
  double min = 0, max = 0, min_second = 0;
  // kWord: the words it takes, blank-separated; kWhole: the word that also
  // means 0 ("off"); kPlace: the word for no place; else null.
  const char* words = nullptr;
  const char* default_text = nullptr;  // as the settings file writes it
  const char* value_name = nullptr;    // the value in the usage text ("N", "FILE"); null for a flag
  const char* help = nullptr;          // the usage text's lines, '\n' between them
  const char* off_help = nullptr;      // the usage text of the off form
  const char* takes = nullptr;         // the values it takes, as a bad value's warning says them
  // The value changes what reaches the game as input (the seed, the clock,
  // the events, the motion after the mouse settings): a demo holds it, so
  // a replay does not need it again.
  bool demo_input = false;
  Group group = Group::kPlayer;
  // Where the value goes in Values, as its kind needs: kFlag `flag`,
  // kWhole `whole`, kDecimal `decimal`, kWord and kPath `text`, kSize
  // `whole` and `second`, kPlace `flag` (placed) with `whole` and `second`.
  bool Values::*flag = nullptr;
  long long Values::*whole = nullptr;
  long long Values::*second = nullptr;
  double Values::*decimal = nullptr;
  std::string Values::*text = nullptr;
};

// Every row, in the order of the usage text: the player's options first,
// then those for testing.
const std::vector<Option>& Options(void);
// The rows that are keys of the settings file.
std::vector<Option> Keys(void);

// The row of an option as the command line spells it, or of its off form
// (`off` tells which); null for an unknown one.
const Option* FindOption(const std::string& name, bool& off);
const Option* FindKey(const std::string& key);

// Reads text as the row's value into values; false (values unchanged) when
// it is not one the row takes. A flag reads "yes", "no" and their kin.
bool ReadValue(const Option& row, const std::string& text, Values& values);
// The row's value as the settings file writes it.
std::string ValueText(const Option& row, const Values& values);
// Copies the row's value from one record to another.
void CopyValue(const Option& row, const Values& from, Values& to);
// The position of the row's word in its list of words (kWord).
int WordIndex(const Option& row, const std::string& word);

// The usage text of --help.
std::string UsageText(void);

}  // namespace settings
