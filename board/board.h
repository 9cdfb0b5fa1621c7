// What our software board offers beyond the board library's own calls:
// its settings (chosen by options before grGlideInit), a view of the shown
// frame, and a recorder that captures the stream of board calls of a frame
// so that tests can check what the game sent and benchmarks can replay it.
#pragma once
#include <cstdint>
#include <vector>

#include "board/glide.h"

struct BoardConfig {
  int boards = 1;        // what grSstQueryHardware reports; 0 makes it fail
  bool busy = false;     // grSstWinOpen fails (the frame buffer is taken)
  int scale = 1;         // the board draws at scale times 640 by 480
  bool color16 = false;  // RGB 565 colour buffer with 4x4 ordered dither
  int threads = 1;       // drawing threads; 0 picks one per core
  // A cell of the screen (16 rows by a 32nd of the width) whose drawing is
  // the same as when it was last drawn is left as it is. Off for the
  // benchmarks of the drawing itself.
  bool keepUnchangedBands = true;
};
extern BoardConfig g_boardConfig;

// The frame last shown by grBufferSwap (or the front buffer when drawing
// goes there), converted to 0x00RRGGBB with the top row first, at the drawn
// size. False when the board was never opened.
bool BoardReadFront(std::vector<uint32_t>& pixels, int& width, int& height);

// Draws everything queued so far and returns when it is drawn (the board
// draws its queue by itself only when the drawing can be seen: at the swap
// and when the buffers are read).
void BoardFinish(void);

// One recorded board call. Vertices are kept by value.
struct BoardCall {
  enum Kind {
    kTriangle, kLine, kBufferClear, kBufferSwap, kDepthBufferMode, kDepthBufferFunction,
    kDepthMask, kRenderBuffer, kAlphaBlendFunction, kAlphaTestFunction, kAlphaSource,
    kColorCombineFunction, kColorCombine, kAlphaCombine, kTexCombine, kTexSource,
    kTexAllocate, kTexDownload, kSstIdle,
    // The device's life: recorded for tests, passed over by BoardReplay.
    kGlideInit, kGlideShutdown, kSstQueryHardware, kSstSelect, kSstWinOpen, kSstControl
  };
  Kind kind;
  GrVertex v[3];             // triangle: 3, line: 2
  int32_t args[16];          // integer arguments in call order; kTexAllocate
                             // keeps the handle it got in args[15]
  float fargs[1];            // lod bias of kTexAllocate
  std::vector<uint16_t> texels;  // kTexDownload: the texels, width*height
};

// While a recorder is set, every call above is appended to it (and still
// drawn). Pass nullptr to stop.
void BoardSetRecorder(std::vector<BoardCall>* out);
// Sends recorded calls to the board again, in order. Texture handles are
// mapped from the recording's to the ones this board hands out, for as long
// as the textures live (so a recording of the start-up and one of a frame
// can be replayed one after the other). The calls
// that open and shut the device are not replayed: the caller opens it.
void BoardReplay(const std::vector<BoardCall>& calls);
