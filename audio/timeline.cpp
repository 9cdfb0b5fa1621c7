/*
 * Keeps the cues in order of their starts, so that writing the WAV is a single walk that starts
 * voices in a fresh mixer and mixes up to the next start.
 */
#include "audio/timeline.h"

#include <algorithm>

#include "audio/mixer.h"
#include "audio/wav.h"

namespace audio {

int64_t Timeline::Within(int64_t at) {
  const int64_t longest = static_cast<int64_t>(kLargestWavFrames);
  // A negative time becomes 0 without counting as cut.
  if (at > longest) cut_ = true;
  return std::clamp<int64_t>(at, 0, longest);
}

void Timeline::Add(int64_t at, const Cue& cue) {
  at = Within(at);
  if (!starts_.empty()) at = std::max(at, starts_.back().at);
  starts_.push_back({at, cue});
  length_ = std::max(length_, at);
}

void Timeline::ExtendTo(int64_t end) { length_ = std::max(length_, Within(end)); }

void Timeline::WriteWav(int volume, const std::function<void(const std::string&)>& write) const {
  write(WavHead(static_cast<size_t>(length_)));
  Mixer mixer;
  const int64_t kPiece = kSampleRate / 10;
  std::vector<int16_t> samples(kPiece * kChannels);
  std::string bytes;
  size_t next = 0;
  for (int64_t at = 0; at < length_;) {
    while (next < starts_.size() && starts_[next].at <= at) mixer.Start(starts_[next++].cue);
    int64_t until = std::min(length_, at + kPiece);
    // A piece ends where the next cue starts, so that its voice begins on its exact sample: a lone
    // cue at 1000 gives pieces 0 to 1000, then 1000 to 5800.
    if (next < starts_.size()) until = std::min(until, starts_[next].at);
    const size_t frames = static_cast<size_t>(until - at);
    mixer.Mix(samples.data(), frames, volume);
    bytes.clear();
    AppendPcm(bytes, samples.data(), frames * kChannels);
    write(bytes);
    at = until;
  }
}

}  // namespace audio
