// The sound device of the back-end (SDL's audio device natively, Web Audio
// in the page, waveOut on Windows): stereo 16-bit samples at 48 kHz, handed
// over as the game makes them. Nothing here ever waits on the device.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

namespace live_audio {

// The samples' rate, and the bytes of one frame: a 16-bit sample for each
// of two channels.
constexpr int kRate = 48000;
constexpr int kFrameBytes = 2 * sizeof(int16_t);

// Opens the device. False with a one-line reason: the run plays silent.
bool Open(std::string& why);
// Hands the device the next `frames` interleaved stereo samples. What would
// lie more than a few frames behind what is playing is dropped, so that a
// sound is heard within a frame or two of its picture. False with a reason
// once the device has failed: the run goes on silent.
bool Queue(const int16_t* samples, size_t frames, std::string& why);
// The frames handed over that the device has not yet taken into its own
// buffer (what the benchmark of the sound's delay watches).
size_t Waiting(void);
void Close(void);

}  // namespace live_audio
