// The software board's own records, shared by its files (board_*.cpp) and
// its tests. Nothing but the board, its tests and its benchmark includes this.
#pragma once
#include <emmintrin.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "board/board.h"

// A value the board does not know (the game never sends one): a debug
// build stops at once with a message, a release build ignores the call.
#ifndef NDEBUG
#define BOARD_REFUSE(call, value)                                                   \
  do {                                                                              \
    std::fprintf(stderr, "board: %s refuses the value %ld\n", call, (long)(value)); \
    std::abort();                                                                   \
  } while (0)
#else
#define BOARD_REFUSE(call, value) \
  do {                            \
  } while (0)
#endif

// ---- Textures (texture.cpp) ----

struct BoardTexture {
  bool used = false;
  int width = 0, height = 0;      // powers of two
  int wmask = 0, hmask = 0;
  GrTextureFormat_t format = GR_TEXFMT_ARGB_1555;
  bool sclamp = false, tclamp = false;
  bool minBilinear = true, magBilinear = true;
  std::vector<uint32_t> argb;     // decoded texels 0xAARRGGBB, row 0 first
};

#define BOARD_MAX_TEXTURES 256
#define BOARD_TMU_BYTES (2u * 1024u * 1024u)  // texture memory of a unit

extern BoardTexture g_boardTextures[BOARD_MAX_TEXTURES];
void ResetBoardTextures(void);
const BoardTexture* FindBoardTexture(GrMipMapId_t id);
// The filtered texel at s, t (0..256 over the texture), 0xAARRGGBB.
uint32_t SampleBoardTexture(const BoardTexture& tex, float s, float t, bool bilinear);
// The texel at u, v in 1/128 of a texel (texel centres at 64): bilinear
// weights of 7 bits each way, each channel (sum of texel * weight products
// + 8192) >> 14, one rounding. Inline, for the text's span.
// kept: 7-bit weights and one rounding, as the board filtered; the text shows them.
inline uint32_t SampleBoardTexel(const BoardTexture& tex, int u, int v, bool bilinear) {
  auto wrap = [](int i, int mask, bool clamp) { return clamp ? std::clamp(i, 0, mask) : i & mask; };
  if (!bilinear) {
    int x = wrap(u >> 7, tex.wmask, tex.sclamp), y = wrap(v >> 7, tex.hmask, tex.tclamp);
    return tex.argb[(size_t)y * tex.width + x];
  }
  u -= 64, v -= 64;
  int fu = u & 127, fv = v & 127;
  int x0 = wrap(u >> 7, tex.wmask, tex.sclamp), x1 = wrap((u >> 7) + 1, tex.wmask, tex.sclamp);
  int y0 = wrap(v >> 7, tex.hmask, tex.tclamp), y1 = wrap((v >> 7) + 1, tex.hmask, tex.tclamp);
  const uint32_t* row0 = &tex.argb[(size_t)y0 * tex.width];
  const uint32_t* row1 = &tex.argb[(size_t)y1 * tex.width];
  uint32_t c00 = row0[x0], c10 = row0[x1], c01 = row1[x0], c11 = row1[x1];
  // Four equal texels filter to themselves (the weights sum to 16384).
  if (c00 == c10 && c00 == c01 && c00 == c11) return c00;
  const __m128i zero = _mm_setzero_si128();
  // Channels of the left and right texel side by side, 16 bits each.
  __m128i top = _mm_unpacklo_epi8(
      _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)c00), _mm_cvtsi32_si128((int)c10)), zero);
  __m128i bottom = _mm_unpacklo_epi8(
      _mm_unpacklo_epi8(_mm_cvtsi32_si128((int)c01), _mm_cvtsi32_si128((int)c11)), zero);
  __m128i wu = _mm_set1_epi32((fu << 16) | (128 - fu));
  __m128i h = _mm_packs_epi32(_mm_madd_epi16(top, wu), _mm_madd_epi16(bottom, wu));
  __m128i pairs = _mm_unpacklo_epi16(h, _mm_unpackhi_epi64(h, h));
  __m128i sum = _mm_madd_epi16(pairs, _mm_set1_epi32((fv << 16) | (128 - fv)));
  sum = _mm_srli_epi32(_mm_add_epi32(sum, _mm_set1_epi32(8192)), 14);
  sum = _mm_packus_epi16(_mm_packs_epi32(sum, zero), zero);
  return (uint32_t)_mm_cvtsi128_si32(sum);
}

// ---- Render state (api.cpp) ----

struct BoardCombine {
  GrCombineFunction_t function;
  GrCombineFactor_t factor;
  GrCombineLocal_t local;
  GrCombineOther_t other;
  bool invert;
  bool operator==(const BoardCombine&) const = default;
};

// The library's shorthand combine settings as the general combine they
// stand for; false for a value the board does not know (c is then kept).
bool ExpandAlphaSource(GrAlphaSource_t mode, BoardCombine& a);
bool ExpandColorCombineFunction(GrColorCombineFnc_t fnc, BoardCombine& c);

struct BoardState {
  GrDepthBufferMode_t depthMode = GR_DEPTHBUFFER_DISABLE;
  GrCmpFnc_t depthFunc = GR_CMP_LESS;
  bool depthMask = false;
  GrBuffer_t renderBuffer = GR_BUFFER_BACKBUFFER;
  GrAlphaBlendFnc_t rgbSrc = GR_BLEND_ONE, rgbDst = GR_BLEND_ZERO;
  GrAlphaBlendFnc_t alphaSrc = GR_BLEND_ONE, alphaDst = GR_BLEND_ZERO;
  GrCmpFnc_t alphaTest = GR_CMP_ALWAYS;
  BoardCombine color = {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO,
                        GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_ITERATED, false};
  BoardCombine alpha = {GR_COMBINE_FUNCTION_LOCAL, GR_COMBINE_FACTOR_ZERO,
                        GR_COMBINE_LOCAL_ITERATED, GR_COMBINE_OTHER_ITERATED, false};
  GrCombineFunction_t texRgbFunction = GR_COMBINE_FUNCTION_LOCAL;
  GrCombineFunction_t texAlphaFunction = GR_COMBINE_FUNCTION_LOCAL;
  const BoardTexture* texture = nullptr;
  bool operator==(const BoardState&) const = default;
};

// ---- Frame buffer (present.cpp) ----

#define BOARD_ROW_PAD 8

// The board draws the game's 640x480 screen onto a grid of width by height
// points: the shown pixels (outWidth by outHeight), or with samples N
// N by N points a shown pixel, averaged when the frame is shown.
struct BoardFrame {
  bool open = false;
  bool everOpened = false;
  int width = 0, height = 0;  // the drawn grid: outWidth * samples by outHeight * samples
  int pitch = 0;              // points from one row to the next: a few more than the
                              // width, so the spans' last groups of 8 stay in the row
  int outWidth = 0, outHeight = 0;  // the shown size
  int samples = 1;
  // The grid is this whole multiple of 640x480 (0 when it is not): its
  // vertices are then scaled as they always were.
  int scale = 1;
  bool color16 = false;  // the 16-bit look
  bool drawing = false;  // the frame has drawn since the last swap
  // Two colour buffers and one depth buffer, row 0 at the bottom of the
  // screen. 32-bit buffers hold 0x00RRGGBB; 16-bit ones RGB 565 (only
  // without samples: samples are kept in 32 bits, see ResolveBoardRows).
  std::vector<uint32_t> color32[2];
  std::vector<uint16_t> color16buf[2];
  std::vector<float> depth;   // 1/w of the nearest point so far; 0 is farthest
  int front = 0;              // index of the shown buffer
  std::vector<uint32_t> shown;  // the front as shown (16-bit or samples), top row first
  bool Drawn16(void) const { return color16 && samples == 1; }
};
extern BoardFrame g_boardFrame;
extern BoardState g_boardState;

// Where a colour buffer and the depth buffer lie.
struct BoardTarget {
  uint32_t* c32;
  uint16_t* c16;
  float* depth;
  int width, height, pitch;
  int clipX0 = 0, clipX1 = 1 << 30;  // only columns clipX0..clipX1-1 are drawn
};

// Where colour buffer i (0 or 1) and the depth buffer lie.
BoardTarget BoardTargetOf(int i);

// The key that the depth buffer holds for a 16-bit depth value of the
// board's w format (0xFFFF: farthest).
float DepthKeyOfClear(FxU16 depth);
void ClearBoardRows(const BoardTarget& t, uint32_t rgb, float key, bool colour, bool depth,
                    int y0, int y1);
void OpenBoardFrame(void);
void CloseBoardFrame(void);
void SwapBoardBuffers(int swap_interval);
// Called before each drawing call: the first of a frame takes the size (and
// samples) that the configuration asks for now, if they changed.
void BeginBoardDrawing(void);

// Rows y0..y1-1 (top row first) of the shown picture from colour buffer i:
// each pixel the rounded mean of its samples, dithered to RGB 565 and back
// for the 16-bit look; columns x0..x1-1, into out (row y at out + y * pitch).
void ResolveBoardRows(int i, int x0, int x1, int y0, int y1, uint32_t* out, size_t pitch);

// RGB 565 with the board's 4x4 ordered dither, for pixel x, y.
extern uint8_t g_ditherRB[16][256];
extern uint8_t g_ditherG[16][256];
inline uint16_t DitherTo565(int r, int g, int b, int x, int y) {
  int d = ((y & 3) << 2) | (x & 3);
  return (uint16_t)((g_ditherRB[d][r] << 11) | (g_ditherG[d][g] << 5) | g_ditherRB[d][b]);
}
inline uint32_t Expand565(uint16_t c) {
  uint32_t r = c >> 11, g = (c >> 5) & 63, b = c & 31;
  return (((r << 3) | (r >> 2)) << 16) | (((g << 2) | (g >> 4)) << 8) | ((b << 3) | (b >> 2));
}

// ---- Triangles (raster.cpp) ----

// One attribute across a triangle: value = (base + gy*fy) + gx*fx, with fx,
// fy the pixel's offsets from the triangle's box origin. Evaluated the same
// way on every path so that all paths agree to the bit.
struct BoardPlane {
  float base, gx, gy;
};
inline float PlaneRow(const BoardPlane& p, float fy) { return p.base + p.gy * fy; }

struct BoardEdge {
  int64_t a, b, c;  // E = a*X + b*Y + c in 1/16 pixels; inside where E >= bias
  int64_t bias;     // 0 on top-left edges, 1 on the others
  int64_t qs, rs;   // the row step of the edge's span bound, floor(s / d) and rest
};

enum BoardAttr { kAttrR, kAttrG, kAttrB, kAttrA, kAttrOow, kAttrSow, kAttrTow, kAttrCount };

// The specialised span loops (spans.cpp) for the states the game uses.
enum BoardFastPath { kFastNone, kFastGouraud, kFastGouraudOpaque, kFastText };

struct BoardTri {
  BoardEdge e[3];
  int x0, y0, x1, y1;  // pixel box, clipped to the screen, half-open
  BoardPlane p[kAttrCount];
  const BoardState* state;
  const BoardTexture* tex;  // the texture the combine reads, or none
  bool bilinear;
  BoardFastPath fast;
  // For the row walks: the edges bounding the rows on the left and right,
  // the third edge (-1 when it is horizontal) and the rows that the
  // horizontal edge leaves (the box's rows when there is none).
  int8_t lower, upper, third;
  int walkY0, walkY1;
  // Colour and alpha the same at every pixel (IsFlatBoardTri), found once:
  // the pixel's 0x00RRGGBB and alpha, clamped as the general path clamps.
  bool flat;
  int flatAlpha;
  uint32_t flatRgb;
  // Its blend on 16-bit lanes, for a pixel's b, g, r and unused top byte:
  // 255 - alpha, and colour * alpha + 128.
  uint64_t flatInverse, flatSource;
  bool grey;  // the r, g and b planes the same (their colour grey at every pixel)
  // The eight-wide loops' bounds (lower, upper, third edge): on row walkY0 + i
  // a bound is ceil((n + i s) / d), whole numbers far below 2^53 held in
  // doubles (a horizontal third edge: n = x0, s = 0, d = 1, never binding).
  double boundN[3], boundS[3], boundD[3];
  bool thirdLower;  // the third edge bounds the rows on the left
};

// Builds the setup of one triangle in drawn pixels (within the guard band);
// false when nothing is drawn (degenerate or off the screen).
bool SetupBoardTri(const GrVertex& a, const GrVertex& b, const GrVertex& c,
                   const BoardState* state, bool color16, int width, int height, BoardTri& out);
// Draws rows y0..y1-1 of a triangle into the target.
void RasterBoardTri(const BoardTri& t, const BoardTarget& target, int y0, int y1);
// The plain general path: every pixel of the box tested and shaded alone.
void RasterBoardTriReference(const BoardTri& t, const BoardTarget& target, int y0, int y1);
// Shades one covered pixel by the general path.
void ShadeBoardPixel(const BoardTri& t, const BoardTarget& target, int px, int py);
// Pixel range [xl, xr) of row py inside the triangle.
void SpanOfBoardRow(const BoardTri& t, int py, int& xl, int& xr);
// E - bias at the centre of pixel 0 of row py: at pixel px it is that plus
// 16a px, and the pixel is inside the edge where it is 0 or more.
inline int64_t EdgeAtRow(const BoardEdge& e, int py) {
  return e.b * (16 * (int64_t)py + 8) + e.c + 8 * e.a - e.bias;
}

// What a sloped edge (a != 0) bounds on row py: the first pixel inside it
// (a > 0, a lower bound) or the first past it (a < 0, an upper bound) is
// ceil(n / d), d > 0, with n moving by s from one row to the next.
struct EdgeBound {
  int64_t n, s, d;
};
inline EdgeBound BoundOfEdge(const BoardEdge& e, int py) {
  int64_t k = EdgeAtRow(e, py);
  if (e.a > 0) return {-k, -16 * e.b, 16 * e.a};
  return {k + 1, 16 * e.b, -16 * e.a};  // 16a px + k >= 0 <=> -16a px < k + 1
}

// Smallest px with d*px >= n (d > 0), from a double estimate made exact.
inline int64_t FirstAtLeast(int64_t n, int64_t d) {
  int64_t px = (int64_t)((double)n / (double)d);  // within one of the answer
  while (d * px < n) px++;
  while (d * (px - 1) >= n) px--;
  return px;
}

// One edge's bound walked from row to row with exact integer steps: the
// bound of SpanOfBoardRow is q = ceil(n / d) for an n that moves by s per
// row; r = q d - n stays in [0, d).
struct EdgeWalk {
  int kind;  // 0: horizontal (q holds E - bias), 1: lower bound, 2: upper bound
  int64_t q, r, d, qs, rs;
  void Start(const BoardEdge& e, int py) {
    qs = e.qs, rs = e.rs;
    if (e.a == 0) {
      kind = 0, q = EdgeAtRow(e, py), r = d = 0;
      return;
    }
    EdgeBound bound = BoundOfEdge(e, py);
    kind = e.a > 0 ? 1 : 2, d = bound.d;
    q = FirstAtLeast(bound.n, d);
    r = q * d - bound.n;
  }
  void Step() {
    if (kind == 0) {
      q += qs;
      return;
    }
    bool carry = rs > r;
    q += qs + carry;
    r += (carry ? d : 0) - rs;
  }
};

// The pixels [xl, xr) of the walk's current row, and a step to the next;
// false when the row has none.
inline bool NextRowOfWalk(EdgeWalk (&walk)[3], const BoardTri& t, int& xl, int& xr) {
  int64_t lo = t.x0, hi = t.x1;
  for (EdgeWalk& w : walk) {
    if (w.kind == 0) hi = w.q < 0 ? lo : hi;
    else if (w.kind == 1) lo = std::max(lo, w.q);
    else hi = std::min(hi, w.q);
    w.Step();
  }
  xl = (int)lo, xr = (int)hi;
  return lo < hi;
}

// Rounded x / 255 for 0 <= x <= 65535 (exact), used by every path.
inline int Div255(int x) {
  x += 128;
  return (x + (x >> 8)) >> 8;
}

// Specialised spans (spans.cpp); false when the state has none.
bool DrawBoardSpanFast(const BoardTri& t, const BoardTarget& target, int py, int xl, int xr);

// The spans [xl, xr) of rows y0..y0+n-1 (n <= 16) of a triangle as the
// eight-wide loops find them (AVX2): the spans of SpanOfBoardRow, for rows
// within the walk's rows (walkY0..walkY1-1), xl >= xr where a row has no
// pixels.
void BoardRowSpansAvx2(const BoardTri& t, int y0, int n, int* xl, int* xr);

// Rows y0..y1-1 of a Gouraud triangle into a 32-bit buffer, eight pixels
// at a time (AVX2) or four (SSE2, and WebAssembly's SIMD).
void RasterGouraudAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1);
void RasterGouraudSse2(const BoardTri& t, const BoardTarget& target, int y0, int y1);

// n 32-bit words from p (colour or depth) set to value, 32 bytes a store
// (AVX2).
void FillBoardAvx2(void* p, size_t n, uint32_t value);

// Rows y0..y1-1 of a text triangle with a bilinear texture (AVX2).
void RasterTextAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1);

// Tests switch every triangle to the reference path, or the AVX2 loop off
// (it is on where the processor has it).
extern bool g_boardUseReference;
// The eight-wide loops are x86-64's; elsewhere (WebAssembly) the switch is
// a constant off and their calls are never built.
#if defined(__x86_64__)
#define QTX_BOARD_HAS_AVX2 1
extern bool g_boardUseAvx2;
#else
#define QTX_BOARD_HAS_AVX2 0
constexpr bool g_boardUseAvx2 = false;
#endif

// Triangles and lines in 640x480 screen pixels, put on the drawn grid,
// clipped and queued.
void DrawBoardTriangle(const GrVertex* a, const GrVertex* b, const GrVertex* c);
void DrawBoardLine(const GrVertex* a, const GrVertex* b);

// ---- Work queue and threads (threads.cpp) ----

// Drawing is queued and drawn in bands of rows when the queue is flushed,
// on the frame's threads; the flush returns when all is drawn.
// A triangle in drawn pixels (within the guard band) is set up when the
// queue is drawn, on the frame's threads.
void QueueBoardTriangle(const GrVertex& a, const GrVertex& b, const GrVertex& c,
                        const BoardState* state);
void QueueBoardClear(uint32_t rgb, float key, bool colour, bool depth);
void FlushBoardQueue(void);
// Draws into the depth buffer the depth that the last flush kept in the
// cache only (see threads.cpp): before a texture changes or the buffers
// are laid out anew.
void SettleBoardDepth(void);
void StartBoardThreads(int threads);
void StopBoardThreads(void);
// Does item(0) .. item(count-1), on the frame's threads when there are
// several; returns when all are done.
void ShareOutBoardItems(size_t count, void (*item)(size_t));
// A snapshot of the current state that lives until the queue is drawn.
const BoardState* SnapshotBoardState(void);
// The buffers were changed other than by the queue (opened, or a texture
// that queued commands read was loaded anew): no cell is kept unchanged
// until it has been drawn again.
void ForgetDrawnCells(void);
// The hash of the commands that last drew cell `cell` of band `band` (16
// rows from the bottom) of colour buffer `buffer`; 0 when it is not known.
uint64_t DrawnCellHash(int buffer, int band, int cell);
#define BOARD_BAND_ROWS 16
#define BOARD_BAND_CELLS 32  // cells side by side in a band, kept or drawn on their own
// The frame's bands, and the width of their cells in pixels (the last cell
// of a band may be narrower).
int BoardBandCount(void);
int BoardCellWidth(void);

// ---- Recorder (record.cpp) ----

extern std::vector<BoardCall>* g_boardRecorder;
// RecordName(arguments) appends the call Name of board/calls.def to the
// recorder and answers its record, for the call to fill in its result or
// texels; null when no recorder is set.
#define BOARD_CALL(Name, Result, Function, ...)                                   \
  inline BoardCall::Name* Record##Name(BOARD_COMMAS(BOARD_PARAMETER, __VA_ARGS__)) { \
    if (!g_boardRecorder) return nullptr;                                         \
    BoardCall& kept = g_boardRecorder->emplace_back(                              \
        BoardCall{BoardCall::Name{BOARD_COMMAS(BOARD_KEEP, __VA_ARGS__)}});       \
    return &std::get<BoardCall::Name>(kept.record);                               \
  }
#include "board/calls.def"
void ForgetReplayedTextures(void);
