// The gamepad, read once a frame as the mouse is. Its buttons press the
// game's keys: Start P (pause), A C (auto-play), Y R (next camera view),
// B S (restart), Back O or U (the display handed back or taken again), and
// the shoulder buttons Home and End (rise and sink) while held. Its sticks
// steer (SteerWithPad): the left one the paddle, the right one the camera
// as the mouse does with its right button held.
#pragma once

extern float PadDx, PadDy;        // the paddle's step this frame from the left stick
extern float PadCamDx, PadCamDy;  // the camera's, in mouse counts, from the right stick

void ReadPad(void);
