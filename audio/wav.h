// The 16-bit PCM WAV file: a RIFF head of 44 bytes, then the samples,
// little-endian, whatever the machine.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace audio {

// The most stereo frames a WAV's 32-bit sizes can count.
const size_t kLargestWavFrames = (0xFFFFFFFFu - 36) / 4;

// The head of a file of `frames` stereo samples at kSampleRate.
std::string WavHead(size_t frames);
// Appends the samples (interleaved stereo) as the file holds them.
void AppendPcm(std::string& bytes, const int16_t* samples, size_t count);

}  // namespace audio
