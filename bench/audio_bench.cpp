// The sound's costs:
// - the mixer: a second of sound with every voice playing, as the game
//   mixes it (a frame's samples at a time), and its share of one core;
// - the delay from an event's frame to its first sample in the device's
//   buffer: frames at 60 a second each hand the device their samples, as
//   the game does at the end of a frame; at an event's frame the time from
//   that hand-over until the device has taken every sample before the
//   event's into its buffer and begins on the event's. Through SDL's device
//   (SDL_AUDIODRIVER=disk writing /dev/null where there is no sound card,
//   which takes the samples at the device's rate).
//
//   audio_bench [benchmark flags]
//
// Prints its figures as "RESULT" lines (name, tab, value) for bench/run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer.h"
#include "host/live_audio.h"

namespace {

using Clock = std::chrono::steady_clock;
const size_t kFrameSamples = audio::kSampleRate / 60;  // 800: one frame at 60 a second
std::vector<std::string> g_results;

void KeepEveryVoicePlaying(audio::Mixer& mixer) {
  static const audio::Sound kSounds[] = {audio::Sound::kLostBall, audio::Sound::kBrick,
                                         audio::Sound::kPaddle, audio::Sound::kServe};
  for (int i = 0; mixer.Sounding() < audio::Mixer::kVoices; i++) {
    audio::Cue cue;
    cue.sound = kSounds[i % 4];
    cue.note = i % 12;
    cue.pan = (i % 5) / 2.0f - 1;
    mixer.Start(cue);
  }
}

void BM_MixASecondWithEveryVoice(benchmark::State& state) {
  audio::Mixer mixer;
  std::vector<int16_t> out(kFrameSamples * audio::kChannels);
  for (auto _ : state) {
    for (int frame = 0; frame < 60; frame++) {
      KeepEveryVoicePlaying(mixer);
      mixer.Mix(out.data(), kFrameSamples, 100);
    }
    benchmark::DoNotOptimize(out.data());
  }
}

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

void MeasureDelay(void) {
  if (!std::getenv("SDL_AUDIODRIVER")) {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", "/dev/null", 1);
  }
  std::string why;
  if (!live_audio::Open(why)) {
    g_results.push_back("RESULT\tevent's frame to its first sample in the device's buffer\tnot measured: " + why);
    return;
  }
  std::vector<int16_t> samples(kFrameSamples * audio::kChannels, 0);
  std::vector<double> delays;
  auto next = Clock::now();
  const int kFrames = 60 * 8, kEveryNth = 20;
  for (int frame = 0; frame < kFrames; frame++) {
    next += std::chrono::microseconds(16667);
    std::this_thread::sleep_until(next);
    live_audio::Queue(samples.data(), kFrameSamples, why);
    if (frame < 60 || frame % kEveryNth != 0) continue;  // after a second of steady play
    // The event's samples are the last handed over: the device begins on
    // them once fewer than theirs wait.
    const auto handed = Clock::now();
    while (live_audio::Waiting() >= kFrameSamples &&
           Clock::now() - handed < std::chrono::milliseconds(500)) {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    delays.push_back(std::chrono::duration<double, std::milli>(Clock::now() - handed).count());
  }
  live_audio::Close();
  char text[160];
  std::snprintf(text, sizeof text, "median %.1f ms, longest %.1f ms (%zu events, driver %s)",
                Median(delays), delays.empty() ? 0 : *std::max_element(delays.begin(), delays.end()),
                delays.size(), std::getenv("SDL_AUDIODRIVER"));
  g_results.push_back(std::string("RESULT\tevent's frame to its first sample in the device's buffer\t") + text);
}

// Google Benchmark's figures for the mixer, as RESULT lines.
class MixReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      const double ms = run.GetAdjustedCPUTime() / 1e6;  // nanoseconds by default
      char text[160];
      std::snprintf(text, sizeof text, "%.2f ms a second of sound, %.2f%% of one core", ms, ms / 10);
      g_results.push_back(std::string("RESULT\tmixer, all ") + std::to_string(audio::Mixer::kVoices) +
                          " voices playing\t" + text);
    }
  }
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RegisterBenchmark("mix a second, every voice", BM_MixASecondWithEveryVoice);
  MixReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  MeasureDelay();
  for (const std::string& line : g_results) std::puts(line.c_str());
  return 0;
}
