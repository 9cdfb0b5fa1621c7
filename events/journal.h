// The journal: the one path by which every input from outside reaches the
// game. The window system's events (through the host's back-end), the
// lines of the scripted input, the clock's readings and the seed all pass
// through it, in the order the game takes them.
//
// - Recording (--record FILE) it writes each input that reached the game
//   as a demo line (events/grammar.h), at the frame whose message pump
//   took it in: the seed, every clock reading, every event.
// - Replaying (--input of a demo, a file with clock lines) it is fed from
//   the file: the demo's clock readings take the place of the clock, its
//   seed that of the calendar time, its events are the only input, and the
//   window system's are left out (but for closing the window).
//
// The host registers where the events go (SetInputSink) and tells the
// journal where each message pump begins and ends.
#pragma once
#include <string>

#include "events/event.h"

// --- The scripted input and demos ---

// Reads and checks a whole script or demo, given as text (name is the file's,
// for messages). On a bad line, error names the file and the line number;
// nothing is kept then. A demo's last line without its line end (a run
// killed while writing it) is left out with a warning.
bool ParseScript(const std::string& text, const std::string& name, std::string& error);
// Forgets the loaded script.
void ClearScript(void);
// The demo's seed, when the script has a seed line.
bool DemoSeed(unsigned& seed);
// True while a demo plays: the player's own input is then left out.
bool DemoIsPlaying(void);

// --- Recording ---

// Creates (or empties) the demo file and writes its head: a comment with the
// options of the run (how), then the seed line. On failure, a one-line
// reason.
bool StartRecording(const std::string& path, unsigned seed, const std::string& how,
                    std::string& error);
// Ends a recording; false, with the reason, when the file could not be
// written completely.
bool StopRecording(std::string& error);
bool StopRecording(void);  // the same, the reason on standard error

// --- The input path ---

// Where every input event goes; it returns true when the event reached the
// game (a key for a window without the focus does not), and only those are
// written to the demo, as the sink leaves them: it may change an event to
// what the game took (the player's mouse settings applied to the motion).
void SetInputSink(bool (*take)(InputEvent& event));
// A new window: its first message pump is frame 0.
void RestartFrames(void);
// The message pump of frame `frame` begins: the script's events of the
// frame go in. A demo's reading of an earlier frame not yet taken puts the
// replay out of step (said once); such a replay past its file's last line
// is closed.
void BeginInputFrame(long frame);
// An input of the window system (or of the run's own options) in this
// pump. Left out while a demo plays, unless it closes the window.
void PutInput(const InputEvent& event);
// The pump is over: what it took in is written out.
void EndInputFrame(void);
// A reading of the millisecond clock: the demo's next one while a demo
// plays, else read_clock's. Past a demo's last reading the clock stands
// still and the window is closed (a demo of a run that was killed ends
// where its file ends).
long ReadInputClock(long (*read_clock)(void));
