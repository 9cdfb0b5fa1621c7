// The scripted input of --input: a text file of events, one a line, each
// queued at the message pump of its frame.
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
//   F size W H | F move X Y              the window's client size, position
//
// A demo (events/record.h) adds "0 seed N" and "F clock MS", the clock
// readings of its frames in order. '#' starts a comment; blank lines are
// skipped.
#pragma once
#include <string>

// The buttons' names on the lines, button n (bit n of a button mask) at n;
// the demo writer uses them too, so that what it writes reads back.
extern const char* const kScriptButtonNames[4];

// Reads and checks the whole file. On a bad line, error names the file and
// the line number; nothing is kept then.
bool LoadScript(const std::string& path, std::string& error);
// Same, from text in memory (name is used in messages).
bool ParseScript(const std::string& text, const std::string& name, std::string& error);
// Queues every event of frame F (the window layer calls this at each pump).
void QueueScriptEvents(long frame);
// Forgets the loaded script.
void ClearScript(void);
