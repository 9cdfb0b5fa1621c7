// The live sound in the page through Web Audio. Browsers let a page start
// its sound only from the player's gesture: the audio context is made at
// the first click or key, and until then the frames' samples are dropped.
// Each frame's samples become a buffer scheduled just after the one before,
// a little ahead of what plays.
#include <emscripten.h>

#include <string>

#include "host/live_audio.h"

namespace {

// Module.qtxAudio: the context once made at the device's rate, and when the
// next buffer starts.
EM_JS(int, qtx_audio_open, (int rate), {
  const Context = self.AudioContext || self.webkitAudioContext;
  if (!Context) return 0;
  const audio = Module.qtxAudio = { context: null, next: 0, rate };
  const start = () => {
    if (audio.context || audio.closed) return;
    audio.context = new Context({ sampleRate: rate });
    audio.context.resume();
    // How far the page's sound came, for the page to tell: "made", then
    // "running" once the browser let it play.
    Module.qtxAudioState = "made";
    audio.context.onstatechange = () => {
      if (audio.context.state === "running") Module.qtxAudioState = "running";
    };
    document.removeEventListener("pointerdown", start, true);
    document.removeEventListener("keydown", start, true);
  };
  audio.start = start;
  document.addEventListener("pointerdown", start, true);
  document.addEventListener("keydown", start, true);
  return 1;
});

// Drops what would start more than about 60 ms ahead of what plays: the
// frames came faster than the sound.
EM_JS(void, qtx_audio_queue, (const int16_t* samples, int frames), {
  const audio = Module.qtxAudio;
  if (!audio || !audio.context || audio.context.state !== "running") return;
  const context = audio.context;
  const now = context.currentTime;
  if (audio.next < now + 0.005) audio.next = now + 0.005;
  if (audio.next > now + 0.06) return;
  const buffer = context.createBuffer(2, frames, audio.rate);
  const left = buffer.getChannelData(0), right = buffer.getChannelData(1);
  const pcm = HEAP16.subarray(samples >> 1, (samples >> 1) + 2 * frames);
  for (let i = 0; i < frames; i++) {
    left[i] = pcm[2 * i] / 32768;
    right[i] = pcm[2 * i + 1] / 32768;
  }
  const source = context.createBufferSource();
  source.buffer = buffer;
  source.connect(context.destination);
  source.start(audio.next);
  audio.next += frames / audio.rate;
});

EM_JS(int, qtx_audio_waiting, (), {
  const audio = Module.qtxAudio;
  if (!audio || !audio.context) return 0;
  return Math.max(0, Math.round((audio.next - audio.context.currentTime) * audio.rate));
});

EM_JS(void, qtx_audio_close, (), {
  const audio = Module.qtxAudio;
  if (!audio) return;
  audio.closed = true;
  document.removeEventListener("pointerdown", audio.start, true);
  document.removeEventListener("keydown", audio.start, true);
  if (audio.context) audio.context.close();
});

}  // namespace

namespace live_audio {

bool Open(std::string& why) {
  if (qtx_audio_open(kRate)) return true;
  why = "this browser has no Web Audio";
  return false;
}

bool Queue(const int16_t* samples, size_t frames, std::string&) {
  qtx_audio_queue(samples, static_cast<int>(frames));
  return true;
}

size_t Waiting(void) { return static_cast<size_t>(qtx_audio_waiting()); }

void Close(void) { qtx_audio_close(); }

}  // namespace live_audio
