// Reading back the sound file of a run: its samples, where new sounds
// start in it, and where the trace says something happened.
#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "tests/shell_run.h"

namespace sound_test {

// 16-bit little-endian samples from byte `from` on.
inline std::vector<int16_t> PcmSamples(const std::string& bytes, size_t from = 0) {
  std::vector<int16_t> samples;
  for (size_t i = from; i + 1 < bytes.size(); i += 2) {
    samples.push_back(static_cast<int16_t>(static_cast<unsigned char>(bytes[i]) |
                                           static_cast<unsigned char>(bytes[i + 1]) << 8));
  }
  return samples;
}

// The interleaved stereo samples of a 16-bit 48 kHz WAV file of the game;
// a failure when it is not one.
inline std::vector<int16_t> WavSamples(const std::string& wav) {
  if (wav.size() < 44 || wav.compare(0, 4, "RIFF") != 0 || wav.compare(36, 4, "data") != 0) {
    ADD_FAILURE() << "not a WAV file of the game (" << wav.size() << " bytes)";
    return {};
  }
  return PcmSamples(wav, 44);
}

// The loudest sample of each frame's stretch of `ms` milliseconds.
inline std::vector<int> PeaksByFrame(const std::vector<int16_t>& samples, int ms) {
  const size_t stretch = static_cast<size_t>(ms) * 48 * 2;
  std::vector<int> peaks;
  for (size_t at = 0; at < samples.size(); at += stretch) {
    int peak = 0;
    for (size_t i = at; i < samples.size() && i < at + stretch; i++)
      peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
    peaks.push_back(peak);
  }
  return peaks;
}

// The frames in which a new sound starts: its stretch much louder than
// the one before, where every sound only falls after its first 2 ms.
inline std::vector<int> Onsets(const std::vector<int>& peaks) {
  std::vector<int> onsets;
  for (size_t f = 1; f < peaks.size(); f++) {
    if (peaks[f] > 300 && peaks[f] > peaks[f - 1] + peaks[f - 1] / 3) onsets.push_back(static_cast<int>(f));
  }
  return onsets;
}

inline bool TurnedRound(double before, double after) {
  return (before < 0 && after > 0) || (before > 0 && after < 0);
}

struct TraceEvents {
  std::vector<int> scored;      // frames whose score changed: a brick hit, a lost ball
  std::set<int> anything;       // frames in which the game made any contact or change
  int hits = 0, lost = 0;
};

inline TraceEvents EventsOf(const std::vector<shell_test::TraceRow>& rows) {
  TraceEvents events;
  for (size_t i = 1; i < rows.size(); i++) {
    const shell_test::TraceRow &was = rows[i - 1], &now = rows[i];
    const int frame = static_cast<int>(now.at("frame"));
    const double score_change = now.at("score") - was.at("score");
    if (score_change != 0) events.scored.push_back(frame);
    if (score_change > 0) events.hits++;
    if (score_change < 0) events.lost++;
    if (score_change != 0 || now.at("pause") != was.at("pause") ||
        now.at("in_play") > was.at("in_play") || TurnedRound(was.at("ball_dx"), now.at("ball_dx")) ||
        TurnedRound(was.at("ball_dy"), now.at("ball_dy")) ||
        TurnedRound(was.at("ball_dz"), now.at("ball_dz"))) {
      events.anything.insert(frame);
    }
  }
  return events;
}

inline bool Near(const std::vector<int>& frames, int frame) {
  return std::any_of(frames.begin(), frames.end(), [&](int f) { return std::abs(f - frame) <= 1; });
}

inline bool Near(const std::set<int>& frames, int frame) {
  return frames.count(frame - 1) || frames.count(frame) || frames.count(frame + 1);
}

// Every brick hit and lost ball of the trace starts a sound within a
// frame of its own, and no sound starts where nothing happened.
inline void ExpectSoundsOnTheTrace(const std::string& wav,
                                   const std::vector<shell_test::TraceRow>& rows, int frame_ms) {
  const std::vector<int> onsets = Onsets(PeaksByFrame(WavSamples(wav), frame_ms));
  const TraceEvents events = EventsOf(rows);
  for (int frame : events.scored) EXPECT_TRUE(Near(onsets, frame)) << "no sound at frame " << frame;
  for (int frame : onsets)
    EXPECT_TRUE(Near(events.anything, frame)) << "a sound where nothing happened, frame " << frame;
}

}  // namespace sound_test
