// Demo files. --record FILE writes a run as it reached the game: the seed,
// every reading of the millisecond clock, and every input event as the
// message queue and the mouse buffer got it, each at the frame whose message
// pump queued it, in the scripted-input format. --input of that file plays
// the same run again: its clock readings take the place of the clock, its
// seed that of the calendar time, and its events are the only input.
#pragma once
#include <string>
#include <utility>
#include <vector>

#include "host/win32.h"

// --- Recording ---

// Creates (or empties) the demo file and writes its head: a comment with the
// options of the run (how), then the seed line. On failure, a one-line
// reason. The file is completed as the run goes and at process exit.
bool StartRecording(const std::string& path, unsigned seed, const std::string& how,
                    std::string& error);
// Ends a recording (also run at process exit); false when the file could
// not be written completely.
bool StopRecording(void);

// Where input reaches the game; each writes its line while recording.
void RecordKey(int vk, bool down);                           // a key event the window takes
void RecordMouseEvent(DWORD ofs, long data);                 // one event for the mouse buffer
void RecordPointerMotion(long dx, long dy);                  // pointer motion the device gathers
void RecordFocusChange(bool gained, unsigned buttons_down);  // the window gained or lost the focus
// A message the window system (or the script) posts during the message
// pump; only WM_SIZE, WM_MOVE and WM_CLOSE are written here (keys and the
// focus have their own lines above).
void RecordWindowMessage(UINT message, LPARAM lparam);
void RecordClockReading(long ms);
// Writes out what the last message pump queued.
void FlushRecording(void);

// --- Replaying ---

// The demo the scripted input holds now: its seed line (when it has one) and
// its clock readings, each with the frame that read it. A script without
// clock readings is not a demo.
void SetDemo(bool has_seed, unsigned seed, std::vector<std::pair<long, long>> clock_readings);
bool DemoSeed(unsigned& seed);
// True while a demo plays: the player's own input is then left out.
bool DemoIsPlaying(void);
// The demo's next clock reading in place of the clock; false when no demo
// plays. Past its last reading the clock stands still and the window is
// closed (a demo of a run that was killed ends where its file ends).
bool TakeDemoClockReading(long& ms);
