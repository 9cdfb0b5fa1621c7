// The peer renderer of the benchmarks: Mesa's software OpenGL (llvmpipe),
// offscreen through EGL, drawing a recorded stream of board calls with the
// state that our board draws with:
// - screen-space vertices under an orthographic projection of the 640 by
//   480 screen (times the scale), origin lower left;
// - depth from 1/w scaled into a 24-bit depth buffer (llvmpipe's faster
//   kind; steps of 2^-24 of the largest 1/w are far finer than the game's
//   depths need), compared the board's way (a smaller w is nearer), writes
//   as the depth mask says;
// - colour and alpha from the vertices or the texel as the combine says,
//   blended with the board's factors;
// - 16-bit textures (ARGB 1555, RGB 565, ARGB 4444) with bilinear or point
//   filtering, wrap or clamp, s/w and t/w divided by 1/w per pixel;
// - lines as wide as one screen pixel at the drawn scale.
// Consecutive triangles of one state go to OpenGL as one draw, as a port to
// OpenGL would send them.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "board/board.h"

// Opens an offscreen target of 640*scale by 480*scale pixels on llvmpipe
// with the given number of rasteriser threads (0: llvmpipe's own choice, one
// per core). max_oow is the largest 1/w the stream holds; the depth buffer
// spans 0 to it. False with a message when no software OpenGL is to be had.
bool OpenPeerGl(int scale, int threads, float max_oow, std::string& error);
void ClosePeerGl(void);
// The renderer's name as OpenGL reports it (e.g. "llvmpipe (LLVM 15.0.7, 256 bits)").
const char* PeerGlRenderer(void);

// Draws the calls in order. Texture handles of the recording stay known
// from one call to the next until ClosePeerGl. A buffer swap waits until
// the frame is drawn (and, while keeping is on, reads it back).
void ReplayPeerGl(const std::vector<BoardCall>& calls);
void KeepPeerGlFrames(bool keep);
// The frame read back at the last swap while keeping was on, 0x00RRGGBB,
// top row first. False when none was kept.
bool ReadPeerGlFrame(std::vector<uint32_t>& pixels, int& width, int& height);

// The largest 1/w of the vertices of the calls (at least 1).
float MaxOowOfCalls(const std::vector<BoardCall>& calls);
