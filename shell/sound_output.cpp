/*
 * Sends each frame's cues down two independent paths: into a timeline at their sample position
 * when a sound file is asked for, and into a mixer whose output is queued on the device unless the
 * run is headless. The device is opened by the first frame played and, once it fails, stays shut
 * until FinishSound resets the state. FinishSound then renders the timeline to the file, unless
 * AbandonSound came first.
 */
#include "shell/sound_output.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/mixer.h"
#include "audio/timeline.h"
#include "files/output_file.h"
#include "files/printable.h"
#include "host/host.h"
#include "host/live_audio.h"
#include "shell/options.h"
#include "shell/winstuff.h"

namespace {

// The device is handed the mixer's samples as they are.
static_assert(live_audio::kRate == audio::kSampleRate && audio::kChannels == 2);
// Exact only while the rate is a whole number of kHz: 48000 gives 48.
const int64_t kSamplesPerMs = audio::kSampleRate / 1000;
// The most of one frame the device is handed: a longer frame is a stall,
// whose silence would only push the next sounds late.
const long kLongestLiveMs = 100;

audio::Timeline g_timeline;  // for --audio-out
audio::Mixer g_live;
enum class Live { kNotTried, kPlaying, kSilent } g_liveState = Live::kNotTried;
bool g_abandoned = false;

// Serves a failed open and a failed queue alike. In kSilent later frames return before the mixer,
// so the reason is printed once.
void GoSilent(const std::string& why) {
  g_liveState = Live::kSilent;
  live_audio::Close();
  const std::string line = "No sound: " + files::Printable(why, 200);
  Print(line.c_str());
}

void PlayLive(const std::vector<audio::Cue>& cues, long frame_ms, long next_ms) {
  std::string why;
  if (g_liveState == Live::kNotTried) {
    if (!live_audio::Open(why)) {
      GoSilent(why);
      return;
    }
    g_liveState = Live::kPlaying;
  }
  if (g_liveState != Live::kPlaying) return;
  for (const audio::Cue& cue : cues) g_live.Start(cue);
  // A clock that went back gives 0; a frame of 250 ms gives 100.
  const long ms = std::clamp(next_ms - frame_ms, 0L, kLongestLiveMs);
  // The cues are already started, so they are heard with the next frame that has a length.
  if (ms == 0) return;
  static std::vector<int16_t> samples;
  const size_t frames = static_cast<size_t>(ms * kSamplesPerMs);
  samples.resize(frames * audio::kChannels);
  g_live.Mix(samples.data(), frames, g_options.volume);
  if (!live_audio::Queue(samples.data(), frames, why)) GoSilent(why);
}

int64_t SampleAt(long ms) {
  // Held within a WAV's length by the timeline; only kept from overflowing here.
  const long kLatest = static_cast<long>(INT64_MAX / kSamplesPerMs / 2);
  return static_cast<int64_t>(std::clamp(ms, 0L, kLatest)) * kSamplesPerMs;
}

}  // namespace

void PlayFrameSounds(const std::vector<audio::Cue>& cues, long frame_ms, long next_ms) {
  if (!g_options.audio_file.empty()) {
    for (const audio::Cue& cue : cues) g_timeline.Add(SampleAt(frame_ms), cue);
    g_timeline.ExtendTo(SampleAt(next_ms));
  }
  if (!g_platformConfig.headless) PlayLive(cues, frame_ms, next_ms);
}

bool FinishSound(void) {
  // After a failure GoSilent has already closed the device.
  if (g_liveState == Live::kPlaying) live_audio::Close();
  g_liveState = Live::kNotTried;
  const std::string path = g_options.audio_file;
  if (path.empty() || g_abandoned) return true;
  std::string why;
  files::OutputFile out;
  if (out.Open(path, why)) {
    g_timeline.WriteWav(g_options.volume, [&](const std::string& bytes) { out.Write(bytes); });
    // The writes above are not checked one by one; Close decides whether the file counts as
    // written.
    if (out.Close(why)) {
      if (g_timeline.Cut()) {
        std::fprintf(stderr, "quibbletronix: the sound file \"%s\" ends where a WAV file must\n",
                     files::Printable(path).c_str());
      }
      return true;
    }
  }
  std::fprintf(stderr, "quibbletronix: cannot write the sound file \"%s\": %s\n",
               files::Printable(path).c_str(), why.c_str());
  return false;
}

void AbandonSound(void) { g_abandoned = true; }
