// The game's sounds, made here from sines (no recorded samples): each cue
// becomes one voice of a few partials under a falling envelope, its
// frequency gliding from a start to an end. Plain float arithmetic without
// library calls while a voice plays, so every build makes the same samples.
#pragma once
#include "audio/cue.h"

namespace audio {

struct Voice {
  bool playing = false;
  long age = 0;          // samples played
  long length = 0;       // samples in all
  long attack = 0;       // samples of the rise
  float phase = 0;       // cycles of the fundamental, within [0, 1)
  float step = 0;        // cycles a sample
  float step_change = 0; // added to step each sample: the glide
  float second = 0, third = 0;  // the partials' weights beside the fundamental's 1
  float left = 0, right = 0;    // the gains of the two channels
  bool cubic = false;    // the envelope falls as the cube of the time left, else its square
};

// A voice that plays the cue from its first sample.
Voice StartVoice(const Cue& cue);

// Adds the voice's next `frames` samples to interleaved stereo `mix`; stops
// the voice at its end.
void PlayVoice(Voice& voice, float* mix, long frames);

}  // namespace audio
