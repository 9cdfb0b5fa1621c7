// The lines of the scripted input (--input) and of demo files (--record),
// read and written here alone, one event a line, each at the message pump
// of its frame F:
//
//   F key down NAME | F key up NAME      NAME: A-Z, 0-9, Shift, Ctrl, Alt,
//                                         Home, End, PageUp, PageDown, Up,
//                                         Down, Left, Right, Enter, Escape,
//                                         Space, Num0-Num9, F1-F12, vkN
//   F mouse DX DY                        device events of x and y
//   F motion DX DY                       pointer motion the device gathers
//   F wheel N
//   F button down|up left|right|middle|x1
//   F close | F focus out | F focus in [held BUTTON...|held none]
//   F pause                              the game pauses (the focus was lost)
//   F size W H | F move X Y              the window's client size, position
//   0 seed N | F clock MS                a demo's seed and clock readings
//   F pad button down|up NAME            a gamepad button: A, B, X, Y, Back,
//                                         Start, LeftShoulder, RightShoulder
//   F pad axis NAME VALUE                a gamepad axis: LeftX, LeftY, RightX,
//                                         RightY; 32767 full travel
//
// '#' starts a comment; blank lines are skipped. A line ends at LF, CR LF
// or a lone CR.
#pragma once
#include <string>
#include <vector>

#include "events/event.h"

// The buttons' names, button n (bit n of a button mask) at n.
extern const char* const kButtonNames[kMouseButtons];
// The gamepad's, in the order of PadButton and PadAxis.
extern const char* const kPadButtonNames[kPadButtons];
extern const char* const kPadAxisNames[kPadAxes];

// The bounds of the numbers on the lines.
constexpr long kMaxMotion = 1000000;  // mouse, motion, wheel: each count
constexpr long kMaxSize = 8192;       // size: each side, the largest window --size makes
// clock: what a 32-bit millisecond clock counts to (24.8 days), far from
// where the game's arithmetic on the time could overflow.
constexpr long kMaxClock = 2147483647;

// Brings an event of the window system within the bounds of its line, as
// the game then takes it, so that what a run took its demo can hold: a
// size's sides to 0..kMaxSize, a position to the message's signed 16-bit
// words, a count to its bound, a stick's value to kPadMostValue.
void KeepWithinLines(InputEvent& event);

// The lines of a text, without their line ends (LF, CR LF, a lone CR: an
// old Mac editor's). last_unended: the last line has none.
std::vector<std::string> SplitScriptLines(const std::string& text, bool& last_unended);

int VkFromKeyName(const std::string& name);  // 0 when unknown
// The name VkFromKeyName reads back as vk: "A", "7", "F2", "Shift", "Num4",
// and "vkN" for a code without a name of its own.
std::string KeyNameFromVk(int vk);

// One line read: an event, or nothing (a blank or comment line).
struct ScriptLine {
  bool blank = true;
  InputEvent event;
  bool held_given = false;  // focus in: the line names the buttons held
};
// Reads one line (without its line end); on a bad line, false and the
// reason.
bool ParseScriptLine(const std::string& line, ScriptLine& out, std::string& why);
// The line of an event (without its line end), as ParseScriptLine reads it
// back; a focus-in names the buttons held when with_held is true.
std::string FormatScriptLine(const InputEvent& event, bool with_held = false);
