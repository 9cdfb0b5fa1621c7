// The run's sound: the cues of each frame started at the frame's time on
// the game's clock, mixed for the live device and kept for --audio-out,
// whose WAV is made from them at the end of the run, so that the same run
// gives the same bytes however fast it ran.
#pragma once
#include <vector>

#include "audio/cue.h"

// The frame's cues start at frame_ms; its sound lasts until next_ms, the
// clock's reading at the frame's end.
void PlayFrameSounds(const std::vector<audio::Cue>& cues, long frame_ms, long next_ms);
// At the end of the run (FinishRun): closes the device and writes the file
// of --audio-out. False when the file was not written, after saying why.
bool FinishSound(void);
// A start that fails writes no file.
void AbandonSound(void);
