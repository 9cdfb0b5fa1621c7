// A run's sound as its cues and their starts, counted in samples from the
// run's start: small while the run goes, made into a WAV file at its end.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "audio/cue.h"

namespace audio {

class Timeline {
 public:
  // The cue starts at sample `at`, or with the latest cue when that one
  // starts later (a clock that went back). Held within a WAV's length.
  void Add(int64_t at, const Cue& cue);
  // The sound lasts at least until sample `end`.
  void ExtendTo(int64_t end);
  int64_t Length(void) const { return length_; }
  // True when the run went on past the longest WAV, which then ends there.
  bool Cut(void) const { return cut_; }
  // The WAV file of the whole sound at the volume (0 to 100), handed to
  // `write` a piece at a time.
  void WriteWav(int volume, const std::function<void(const std::string&)>& write) const;

 private:
  int64_t Within(int64_t at);
  struct Start {
    int64_t at;
    Cue cue;
  };
  std::vector<Start> starts_;
  int64_t length_ = 0;
  bool cut_ = false;
};

}  // namespace audio
