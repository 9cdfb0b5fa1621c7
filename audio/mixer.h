// A small mixer of short voices: each cue plays once, from the next sample
// mixed, alongside those still sounding; with every voice busy a new cue
// takes the place of the one that started first.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "audio/cue.h"
#include "audio/synth.h"

namespace audio {

class Mixer {
 public:
  static constexpr int kVoices = 16;

  void Start(const Cue& cue);
  // The next `frames` stereo samples, interleaved, at volume 0 (silent) to
  // 100 (each voice at its full gain), clipped to 16 bits.
  void Mix(int16_t* out, size_t frames, int volume);
  int Sounding(void) const;

 private:
  Voice voices_[kVoices];
  long started_[kVoices] = {};  // when each voice started, counted in cues
  long cues_ = 0;
  std::vector<float> mix_;
};

}  // namespace audio
