// The gamepad as the game reads it: its buttons and stick axes (the
// PadButton and PadAxis of events/event.h), taken from the input path
// (the window system's first game controller, or the scripted input) and
// read by the game once a frame.
#pragma once
#include "events/event.h"

// The player's gamepad settings (g_platformConfig) applied to an axis from
// outside before the pad takes it: the dead zone taken out (a value within
// it is 0, the rest is spread over the whole travel), then the left
// stick's values scaled by the paddle speed. The window layer does not
// apply it while a demo replays: the demo holds the values as the pad took
// them.
long PadAdjustAxis(int axis, long value);

// A button went down or up; false when nothing changed.
bool PadQueueButton(int button, bool down);
// An axis moved to `value` (as adjusted); false when nothing changed.
bool PadQueueAxis(int axis, long value);

// What the game reads once a frame: the axes now, the buttons down now,
// and the buttons that went down or up since the last read (a press and
// release within one frame is not lost).
struct PadState {
  long axis[kPadAxes];
  unsigned down, pressed, released;  // bit n for button n
};
PadState PadRead(void);
// Forgets everything (a new window).
void PadReset(void);
