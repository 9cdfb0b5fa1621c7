// What the game asks to hear: one of its few sounds, where it happened.
#pragma once

namespace audio {

// Every sound is stereo, 16-bit, at this rate, live and in a file alike.
const int kSampleRate = 48000;
const int kChannels = 2;

enum class Sound { kPaddle, kBrick, kWall, kLostBall, kServe, kPause, kResume };

struct Cue {
  Sound sound = Sound::kWall;
  int note = 0;          // a brick's step up the scale from its lowest, 0 to 11
  float pan = 0;         // -1 full left, 0 the middle, 1 full right
  float loudness = 1;    // 0 to 1: nearer the camera is louder
};

}  // namespace audio
