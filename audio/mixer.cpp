/*
 * Sums the playing voices as floats in one buffer, then scales and clips that sum to 16 bits, so
 * that loud overlaps are cut only at the end.
 */
#include "audio/mixer.h"

#include <algorithm>

namespace audio {

void Mixer::Start(const Cue& cue) {
  int slot = 0;
  for (int i = 0; i < kVoices; i++) {
    if (!voices_[i].playing) {
      slot = i;
      break;
    }
    // Reached only while every slot so far is busy: start counts of 5, 3 and 9 leave slot at the
    // second, the oldest.
    if (started_[i] < started_[slot]) slot = i;
  }
  voices_[slot] = StartVoice(cue);
  started_[slot] = ++cues_;
}

void Mixer::Mix(int16_t* out, size_t frames, int volume) {
  mix_.assign(frames * kChannels, 0.0f);
  for (Voice& voice : voices_) {
    if (voice.playing) PlayVoice(voice, mix_.data(), static_cast<long>(frames));
  }
  const float gain = 32767.0f * static_cast<float>(std::clamp(volume, 0, 100)) / 100.0f;
  for (size_t i = 0; i < mix_.size(); i++) {
    const float sample = std::clamp(mix_[i] * gain, -32767.0f, 32767.0f);
    out[i] = static_cast<int16_t>(sample);  // toward zero: the same in every build
  }
}

int Mixer::Sounding(void) const {
  return static_cast<int>(std::count_if(voices_, voices_ + kVoices,
                                        [](const Voice& v) { return v.playing; }));
}

}  // namespace audio
