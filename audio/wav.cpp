/*
 * Builds the WAV's bytes by shifting each value apart, low byte first, so that the machine's own
 * byte order never shows.
 */
#include "audio/wav.h"

#include "audio/cue.h"

namespace audio {
namespace {
void Put(std::string& bytes, uint32_t value, int size) {
  for (int i = 0; i < size; i++) bytes.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
}
}  // namespace

std::string WavHead(size_t frames) {
  const uint32_t block = kChannels * 2;
  const uint32_t data = static_cast<uint32_t>(frames * block);
  std::string head = "RIFF";
  // This size counts what follows its own field: 44 - 8 = 36 bytes of head, then the samples.
  Put(head, 36 + data, 4);
  head += "WAVEfmt ";
  Put(head, 16, 4);  // the format's chunk
  Put(head, 1, 2);   // PCM
  Put(head, kChannels, 2);
  Put(head, kSampleRate, 4);
  Put(head, kSampleRate * block, 4);
  Put(head, block, 2);
  Put(head, 16, 2);  // bits a sample
  head += "data";
  Put(head, data, 4);
  return head;
}

void AppendPcm(std::string& bytes, const int16_t* samples, size_t count) {
  // A sample of -2 becomes 0xFFFE, stored as FE FF.
  for (size_t i = 0; i < count; i++) Put(bytes, static_cast<uint16_t>(samples[i]), 2);
}

}  // namespace audio
