#include "audio/synth.h"

#include <algorithm>
#include <numbers>

#include "mathlib/trig.h"

namespace audio {
namespace {

// One cycle of a sine, read with linear interpolation; one more entry than
// the cycle so that the last interval needs no wrap.
const int kTableSize = 2048;
struct SineTable {
  float at[kTableSize + 1];
  SineTable() {
    for (int i = 0; i <= kTableSize; i++) at[i] = static_cast<float>(qrt::sin(2 * std::numbers::pi * i / kTableSize));
  }
};
const SineTable& Sines(void) {
  static const SineTable table;
  return table;
}

float SineOfCycles(float cycles) {
  // cycles is in [0, 3): the third partial's phase
  while (cycles >= 1.0f) cycles -= 1.0f;
  float where = cycles * kTableSize;
  int i = static_cast<int>(where);
  if (i >= kTableSize) i = kTableSize - 1;  // a product rounded up to the cycle's end
  float part = where - static_cast<float>(i);
  const float* at = Sines().at;
  return at[i] + (at[i + 1] - at[i]) * part;
}

struct Recipe {
  float from_hz, to_hz;
  float seconds;
  float gain;
  float second, third;
  bool cubic;
};

// The scale of the bricks: a major pentatonic over two octaves and more,
// from C5, so that a run of hits is a little tune.
const float kBrickNotes[12] = {523.25f, 587.33f, 659.26f, 783.99f, 880.00f, 1046.50f,
                               1174.66f, 1318.51f, 1567.98f, 1760.00f, 2093.00f, 2349.32f};

Recipe RecipeOf(const Cue& cue) {
  switch (cue.sound) {
    case Sound::kPaddle: return {196.0f, 174.6f, 0.12f, 0.9f, 0.5f, 0.25f, true};
    case Sound::kBrick: {
      float hz = kBrickNotes[std::clamp(cue.note, 0, 11)];
      return {hz, hz, 0.28f, 0.6f, 0.2f, 0.1f, true};
    }
    case Sound::kWall: return {392.0f, 370.0f, 0.05f, 0.3f, 0.0f, 0.3f, true};
    case Sound::kLostBall: return {330.0f, 82.0f, 0.6f, 0.85f, 0.45f, 0.3f, false};
    case Sound::kServe: return {440.0f, 880.0f, 0.16f, 0.45f, 0.2f, 0.0f, false};
    case Sound::kPause: return {660.0f, 440.0f, 0.14f, 0.4f, 0.1f, 0.0f, false};
    case Sound::kResume: return {440.0f, 660.0f, 0.14f, 0.4f, 0.1f, 0.0f, false};
  }
  return {440.0f, 440.0f, 0.05f, 0.0f, 0.0f, 0.0f, false};
}

}  // namespace

Voice StartVoice(const Cue& cue) {
  const Recipe r = RecipeOf(cue);
  Voice v;
  v.playing = true;
  v.length = static_cast<long>(r.seconds * kSampleRate);
  v.attack = kSampleRate / 500;  // 2 ms: no click at the start
  v.step = r.from_hz / kSampleRate;
  v.step_change = (r.to_hz - r.from_hz) / kSampleRate / static_cast<float>(v.length);
  v.second = r.second;
  v.third = r.third;
  v.cubic = r.cubic;
  // Equal power across the two channels, the partials' sum kept within 1.
  const double angle = (std::clamp(cue.pan, -1.0f, 1.0f) + 1) * std::numbers::pi / 4;
  const float gain = r.gain * std::clamp(cue.loudness, 0.0f, 1.0f) / (1 + r.second + r.third);
  v.left = gain * static_cast<float>(qrt::cos(angle));
  v.right = gain * static_cast<float>(qrt::sin(angle));
  return v;
}

void PlayVoice(Voice& v, float* mix, long frames) {
  for (long n = 0; n < frames && v.playing; n++) {
    const float left_share = 1.0f - static_cast<float>(v.age) / static_cast<float>(v.length);
    float envelope = left_share * left_share;
    if (v.cubic) envelope *= left_share;
    if (v.age < v.attack) envelope *= static_cast<float>(v.age) / static_cast<float>(v.attack);
    float wave = SineOfCycles(v.phase);
    if (v.second != 0) wave += v.second * SineOfCycles(2 * v.phase);
    if (v.third != 0) wave += v.third * SineOfCycles(3 * v.phase);
    wave *= envelope;
    mix[2 * n] += wave * v.left;
    mix[2 * n + 1] += wave * v.right;
    v.phase += v.step;
    if (v.phase >= 1.0f) v.phase -= 1.0f;
    v.step += v.step_change;
    if (++v.age >= v.length) v.playing = false;
  }
}

}  // namespace audio
