// The sounds of a frame, told from the game's own records: as they stood
// before the ball's step, as the contacts left them and as the frame's keys
// left them. Nothing here writes a record of the game, so no number the
// game computes changes with the sound.
#pragma once

// Before the ball's step: keeps what the comparisons need.
void NoteRecordsBeforeStep(void);
// After the contacts: a brick cleared, the paddle, a wall, a lost ball and
// its serve, a new field's serve.
void TakeContactSounds(void);
// At the end of the frame, once its clock is read: the pause and its end;
// then the frame's sounds go out, starting at the frame's time.
void TakeFrameEndSounds(void);
