// The live sound through SDL's audio device, fed by queueing: the game
// hands each frame's samples over as it makes them and never waits.
#include <SDL.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "host/live_audio.h"

namespace live_audio {
namespace {

// The device's own buffer, some 11 ms, and the most kept waiting in the
// queue before it: beyond that the frames came faster than the device
// plays, and what waits is dropped so that new sounds stay on time.
const Uint16 kDeviceFrames = 512;
const Uint32 kLongestQueue = kRate * kFrameBytes * 60 / 1000;

SDL_AudioDeviceID g_device = 0;
bool g_subsystem = false;

// While SDL looks for a device, the sound libraries under it (ALSA's
// above all, on a machine without a sound card) write their own
// complaints on standard error, a dozen lines a start; the game says
// what matters in its one line. Standard error points at /dev/null the
// while, and back after.
class QuietStandardError {
 public:
  QuietStandardError() {
    std::fflush(stderr);
    saved_ = dup(STDERR_FILENO);
    const int null = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (saved_ >= 0 && null >= 0) dup2(null, STDERR_FILENO);
    if (null >= 0) close(null);
  }
  ~QuietStandardError() {
    if (saved_ < 0) return;
    dup2(saved_, STDERR_FILENO);
    close(saved_);
  }
  QuietStandardError(const QuietStandardError&) = delete;
  QuietStandardError& operator=(const QuietStandardError&) = delete;

 private:
  int saved_ = -1;
};

}  // namespace

bool Open(std::string& why) {
  QuietStandardError quiet;
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    why = std::string("no audio device (") + SDL_GetError() + ")";
    return false;
  }
  g_subsystem = true;
  SDL_AudioSpec want = {}, have = {};
  want.freq = kRate;
  want.format = AUDIO_S16SYS;
  want.channels = 2;
  want.samples = kDeviceFrames;
  g_device = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);  // SDL converts if it must
  if (g_device == 0) {
    why = std::string("the audio device did not open (") + SDL_GetError() + ")";
    Close();
    return false;
  }
  SDL_PauseAudioDevice(g_device, 0);
  return true;
}

bool Queue(const int16_t* samples, size_t frames, std::string& why) {
  if (g_device == 0) return true;
  if (SDL_GetAudioDeviceStatus(g_device) == SDL_AUDIO_STOPPED) {
    why = "the audio device stopped";
    return false;
  }
  if (SDL_GetQueuedAudioSize(g_device) > kLongestQueue) SDL_ClearQueuedAudio(g_device);
  if (SDL_QueueAudio(g_device, samples, static_cast<Uint32>(frames * kFrameBytes)) != 0) {
    why = std::string("the audio device failed (") + SDL_GetError() + ")";
    return false;
  }
  return true;
}

size_t Waiting(void) { return g_device ? SDL_GetQueuedAudioSize(g_device) / kFrameBytes : 0; }

void Close(void) {
  if (g_device != 0) SDL_CloseAudioDevice(g_device);
  g_device = 0;
  if (g_subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
  g_subsystem = false;
}

}  // namespace live_audio
