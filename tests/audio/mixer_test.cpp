// The audio room on its own: a cue's voice, its place between the two
// channels, the volume, a full mixer, and the WAV file of a timeline.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "audio/mixer.h"
#include "audio/timeline.h"
#include "audio/wav.h"

namespace {

using audio::Cue;
using audio::Sound;

// Each call moves the mixer on, so successive calls return successive stretches of sound, two
// samples to a frame.
std::vector<int16_t> Mixed(audio::Mixer& mixer, size_t frames, int volume = 100) {
  std::vector<int16_t> out(frames * 2);
  mixer.Mix(out.data(), frames, volume);
  return out;
}

// The samples alternate left and right, so frame f has channel 0 at 2f and channel 1 at 2f + 1;
// from and to count frames. The default to doubles to SIZE_MAX - 1 by unsigned wrapping, which
// still lies beyond the vector's end.
int Peak(const std::vector<int16_t>& samples, size_t channel, size_t from = 0,
         size_t to = SIZE_MAX) {
  int peak = 0;
  for (size_t i = 2 * from + channel; i < samples.size() && i < 2 * to; i += 2)
    peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
  return peak;
}

Cue Of(Sound sound, float pan = 0, float loudness = 1) {
  Cue cue;
  cue.sound = sound;
  cue.pan = pan;
  cue.loudness = loudness;
  return cue;
}

// Each sound must be loud within its first twentieth of a second, 2400 frames at 48000, and be
// over within the second.
TEST(Mixer, EachSoundPlaysOnceAndEndsInSilence) {
  for (Sound sound : {Sound::kPaddle, Sound::kBrick, Sound::kWall, Sound::kLostBall,
                      Sound::kServe, Sound::kPause, Sound::kResume}) {
    audio::Mixer mixer;
    mixer.Start(Of(sound));
    EXPECT_EQ(mixer.Sounding(), 1);
    const std::vector<int16_t> first = Mixed(mixer, audio::kSampleRate);  // a second
    EXPECT_GT(Peak(first, 0, 0, audio::kSampleRate / 20), 1000) << static_cast<int>(sound);
    EXPECT_EQ(mixer.Sounding(), 0) << static_cast<int>(sound);
    // Each check mixes a further tenth of a second, so the two channels are looked at in different
    // stretches.
    EXPECT_EQ(Peak(Mixed(mixer, 4800), 0), 0);
    EXPECT_EQ(Peak(Mixed(mixer, 4800), 1), 0);
  }
}

TEST(Mixer, APanToOneSideLeavesTheOtherSilentAndTheMiddleIsEven) {
  struct Case {
    float pan;
    bool left_heard, right_heard;
  } cases[] = {{-1, true, false}, {1, false, true}, {0, true, true}};
  for (const Case& c : cases) {
    audio::Mixer mixer;
    mixer.Start(Of(Sound::kBrick, c.pan));
    const std::vector<int16_t> out = Mixed(mixer, 4800);
    EXPECT_EQ(Peak(out, 0) > 0, c.left_heard) << c.pan;
    EXPECT_EQ(Peak(out, 1) > 0, c.right_heard) << c.pan;
    if (c.pan == 0) {
      // The one step allowed leaves room for rounding.
      EXPECT_NEAR(Peak(out, 0), Peak(out, 1), 1);
    }
  }
}

TEST(Mixer, TheVolumeAndTheDistanceScaleTheSoundAndVolumeZeroIsSilent) {
  // A fresh mixer for each reading makes every peak come from the same stretch of the same sound,
  // so only loudness and volume differ.
  auto peak = [](float loudness, int volume) {
    audio::Mixer mixer;
    mixer.Start(Of(Sound::kLostBall, 0, loudness));
    return Peak(Mixed(mixer, 9600, volume), 0);
  };
  EXPECT_EQ(peak(1, 0), 0);
  EXPECT_NEAR(peak(1, 50), peak(1, 100) / 2, 2);
  EXPECT_NEAR(peak(0.25f, 100), peak(1, 100) / 4, 2);
}

TEST(Mixer, WithEveryVoiceBusyANewCueTakesTheOldestsPlace) {
  audio::Mixer mixer;
  // With all later cues on the right, the left channel alone tells whether this voice still plays.
  // The count cannot tell, since it stays at kVoices either way.
  mixer.Start(Of(Sound::kWall, -1));  // the oldest: heard on the left only
  for (int i = 1; i < audio::Mixer::kVoices; i++) mixer.Start(Of(Sound::kLostBall, 1));
  EXPECT_EQ(mixer.Sounding(), audio::Mixer::kVoices);
  mixer.Start(Of(Sound::kLostBall, 1));
  EXPECT_EQ(mixer.Sounding(), audio::Mixer::kVoices);
  EXPECT_EQ(Peak(Mixed(mixer, 480), 0), 0) << "the oldest voice still plays";
}

// Reads a little-endian number, last byte first: 80 BB gives 0xBB80, or 48000. The unsigned cast
// keeps bytes from 0x80 up from being sign-extended into the higher bits.
uint32_t Field(const std::string& bytes, size_t at, int size) {
  uint32_t value = 0;
  for (int i = size - 1; i >= 0; i--) value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
  return value;
}

// Joins the pieces in the order they are handed over, so the checks do not depend on how the
// writer splits them.
std::string WavOf(const audio::Timeline& timeline, int volume = 100) {
  std::string wav;
  timeline.WriteWav(volume, [&](const std::string& piece) { wav += piece; });
  return wav;
}

TEST(Timeline, TheWavHoldsEachCueFromItsSampleAndSilenceBefore) {
  audio::Timeline timeline;
  const int64_t at = 12345;
  timeline.Add(at, Of(Sound::kPaddle));
  timeline.ExtendTo(audio::kSampleRate);
  const std::string wav = WavOf(timeline);
  // A head of 44 bytes, then 4 bytes for each frame: one second at 48000 is 192044 bytes.
  ASSERT_EQ(wav.size(), 44u + 4u * audio::kSampleRate);
  EXPECT_EQ(wav.substr(0, 4), "RIFF");
  // The RIFF size leaves out its own four bytes and the four of the tag before it.
  EXPECT_EQ(Field(wav, 4, 4), wav.size() - 8);
  EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
  EXPECT_EQ(Field(wav, 20, 2), 1u);  // PCM
  EXPECT_EQ(Field(wav, 22, 2), 2u);
  EXPECT_EQ(Field(wav, 24, 4), 48000u);
  // Bytes per second: 48000 frames of 4 bytes.
  EXPECT_EQ(Field(wav, 28, 4), 192000u);
  EXPECT_EQ(Field(wav, 32, 2), 4u);
  EXPECT_EQ(Field(wav, 34, 2), 16u);
  EXPECT_EQ(wav.substr(36, 4), "data");
  EXPECT_EQ(Field(wav, 40, 4), 4u * audio::kSampleRate);
  // Zero also stands for nothing found yet, so a file of pure silence fails the lower bound below.
  // The division turns a byte offset into a frame, whichever channel sounds first.
  size_t first = 0;
  for (size_t i = 44; i < wav.size() && !first; i += 2)
    if (Field(wav, i, 2) != 0) first = (i - 44) / 4;
  EXPECT_GE(first, static_cast<size_t>(at));
  EXPECT_LE(first, static_cast<size_t>(at + audio::kSampleRate / 1000));  // within its rise
  // A timeline made again gives the same bytes; at volume 0 only silence.
  audio::Timeline again;
  again.Add(at, Of(Sound::kPaddle));
  again.ExtendTo(audio::kSampleRate);
  EXPECT_EQ(WavOf(again), wav);
  const std::string silent = WavOf(again, 0);
  EXPECT_EQ(silent.size(), wav.size());
  // The search starts past the head, whose bytes are not all zero.
  EXPECT_EQ(silent.find_first_not_of('\0', 44), std::string::npos);
}

TEST(Timeline, AClockThatGoesBackOrTooFarIsHeldWithinTheFile) {
  audio::Timeline timeline;
  timeline.Add(4800, Of(Sound::kWall));
  timeline.Add(100, Of(Sound::kWall));  // starts with the one before
  // The cue at 100 was moved up to 4800; neither it nor the negative end below shortens the
  // timeline.
  EXPECT_EQ(timeline.Length(), 4800);
  EXPECT_FALSE(timeline.Cut());
  timeline.ExtendTo(-5);
  EXPECT_EQ(timeline.Length(), 4800);
  // Far beyond what a WAV can hold, so the length stops at the largest frame count and the cut is
  // reported.
  timeline.ExtendTo(INT64_MAX / 4);
  EXPECT_TRUE(timeline.Cut());
  EXPECT_EQ(timeline.Length(), static_cast<int64_t>(audio::kLargestWavFrames));
  // Widened to 64 bits first, because adding 8 to a size near the 32-bit limit could wrap.
  EXPECT_EQ(static_cast<uint64_t>(Field(audio::WavHead(audio::kLargestWavFrames), 4, 4)) + 8u,
            44u + 4u * audio::kLargestWavFrames);
}

}  // namespace
