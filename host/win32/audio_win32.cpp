// The live sound on Windows through waveOut (winmm, a system DLL): a ring
// of buffers the frames' samples are copied into and handed over without
// waiting; the device marks each one done as it has played it.
#include <windows.h>
#include <mmsystem.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/live_audio.h"

namespace live_audio {
namespace {

// Four buffers of a frame or so: some 70 ms at the most waiting. With all
// of them still playing, the frames came faster than the device plays and
// the new samples are dropped.
const int kBuffers = 4;

HWAVEOUT g_out = nullptr;
WAVEHDR g_headers[kBuffers];
std::vector<char> g_buffers[kBuffers];

std::string ErrorText(MMRESULT result) {
  char text[MAXERRORLENGTH] = "";
  waveOutGetErrorTextA(result, text, sizeof text);
  return text;
}

}  // namespace

bool Open(std::string& why) {
  WAVEFORMATEX format = {};
  format.wFormatTag = WAVE_FORMAT_PCM;
  format.nChannels = 2;
  format.nSamplesPerSec = kRate;
  format.wBitsPerSample = 16;
  format.nBlockAlign = kFrameBytes;
  format.nAvgBytesPerSec = kRate * kFrameBytes;
  MMRESULT result = waveOutOpen(&g_out, WAVE_MAPPER, &format, 0, 0, CALLBACK_NULL);
  if (result != MMSYSERR_NOERROR) {
    g_out = nullptr;
    why = "no audio device (" + ErrorText(result) + ")";
    return false;
  }
  for (WAVEHDR& header : g_headers) header = WAVEHDR();
  return true;
}

bool Queue(const int16_t* samples, size_t frames, std::string& why) {
  if (!g_out || frames == 0) return true;
  for (int i = 0; i < kBuffers; i++) {
    WAVEHDR& header = g_headers[i];
    if ((header.dwFlags & WHDR_PREPARED) && !(header.dwFlags & WHDR_DONE)) continue;
    if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(g_out, &header, sizeof header);
    g_buffers[i].assign(reinterpret_cast<const char*>(samples),
                        reinterpret_cast<const char*>(samples) + frames * kFrameBytes);
    header = WAVEHDR();
    header.lpData = g_buffers[i].data();
    header.dwBufferLength = static_cast<DWORD>(g_buffers[i].size());
    MMRESULT result = waveOutPrepareHeader(g_out, &header, sizeof header);
    if (result == MMSYSERR_NOERROR) result = waveOutWrite(g_out, &header, sizeof header);
    if (result != MMSYSERR_NOERROR) {
      why = "the audio device failed (" + ErrorText(result) + ")";
      return false;
    }
    return true;
  }
  return true;  // every buffer still playing: these samples are dropped
}

size_t Waiting(void) {
  size_t frames = 0;
  for (const WAVEHDR& header : g_headers) {
    if ((header.dwFlags & WHDR_PREPARED) && !(header.dwFlags & WHDR_DONE))
      frames += header.dwBufferLength / kFrameBytes;
  }
  return frames;
}

void Close(void) {
  if (!g_out) return;
  waveOutReset(g_out);  // marks every buffer done
  for (WAVEHDR& header : g_headers) {
    if (header.dwFlags & WHDR_PREPARED) waveOutUnprepareHeader(g_out, &header, sizeof header);
    header = WAVEHDR();
  }
  waveOutClose(g_out);
  g_out = nullptr;
}

}  // namespace live_audio
