// The board's hot loops: spans specialised for the states the game draws
// in, four pixels at a time with SSE2 (on every x86-64). Each computes
// exactly what ShadeBoardPixel computes for the same pixel, in the same
// float operations and order, so the pictures agree to the bit; the tests
// hold them to that.
//
// The Gouraud and text loops also come eight pixels wide (spans_avx2.cpp),
// used where the processor has AVX2. In the browser the SSE2 intrinsics
// become WebAssembly's 128-bit SIMD, and the four-wide loops are the fast
// paths.
//
// - Gouraud: colour and alpha from the vertices, source-alpha blending,
//   w-buffer less-or-equal with depth writes (the room, bricks, ball and
//   lines). Opaque triangles (alpha 255 at every vertex) skip the blend,
//   whose result they would not change. Into the 32-bit buffer a whole
//   triangle at a time, as the eight-wide loops, with faces of one colour
//   (the bricks) and grey ones (the walls) on loops of their own; into the
//   16-bit buffer of the 16-bit look a span at a time.
// - Text: colour and alpha from the filtered texel, same blend and depth.
//   A fully transparent texel leaves the colour as it is.
#include "board/internal.h"

namespace {

// Truncation of lanes that are within int range. WebAssembly's SSE2 header
// gives _mm_cvttps_epi32 x86's answer out of range by a check per lane, in
// scalar code; these lanes never need it, and one instruction does.
inline __m128i TruncateInRange(__m128 v) {
#ifdef __wasm_simd128__
  return (__m128i)wasm_i32x4_trunc_sat_f32x4((v128_t)v);
#else
  return _mm_cvttps_epi32(v);
#endif
}

// Clamped to 0..255 and truncated per lane, NaN to 0, as ClampColour.
// WebAssembly's own min and max (pmin, pmax) take one instruction each,
// where the SSE2 header's take a compare and a select; and its truncation
// guards every lane against NaN and overflow in several, which a whole
// number from 0 to 255 does not need: its float plus 2^23 holds it in the
// low bits, exactly.
inline __m128i ClampToInt(__m128 v) {
#ifdef __wasm_simd128__
  // pmax(0, v) is 0 < v ? v : 0 (NaN gives 0), pmin(255, v) is v < 255 ? v : 255.
  v128_t c = wasm_f32x4_pmax(wasm_f32x4_splat(0.0f), (v128_t)v);
  c = wasm_f32x4_floor(wasm_f32x4_pmin(wasm_f32x4_splat(255.0f), c));
  return (__m128i)wasm_i32x4_sub(wasm_f32x4_add(c, wasm_f32x4_splat(8388608.0f)),
                                 wasm_i32x4_splat(0x4B000000));
#else
  v = _mm_max_ps(v, _mm_setzero_ps());
  v = _mm_min_ps(v, _mm_set1_ps(255.0f));
  return TruncateInRange(v);
#endif
}

// Rounded x / 255 per 32-bit lane, for 0 <= x <= 65535.
inline __m128i Div255x4(__m128i x) {
  x = _mm_add_epi32(x, _mm_set1_epi32(128));
  return _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
}

// Rounded x / 255 on 16-bit lanes from y = x + 128, for 0 <= x <= 65025:
// (y + (y >> 8)) >> 8 of Div255, which does not overflow 16 bits there
// (the eight-wide loops take the high half of y * 257, the same number).
// Shifts, since WebAssembly has no high half of a 16-bit product: its SSE2
// header makes one of two widening products and a shuffle.
inline __m128i Div255FromHalfUpx8(__m128i y) {
  return _mm_srli_epi16(_mm_add_epi16(y, _mm_srli_epi16(y, 8)), 8);
}

// The bits of a where the mask is set, of b elsewhere (one instruction in
// WebAssembly).
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
#ifdef __wasm_simd128__
  return (__m128i)wasm_v128_bitselect((v128_t)a, (v128_t)b, (v128_t)mask);
#else
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
#endif
}

inline __m128 Select(__m128 mask, __m128 a, __m128 b) {
  return _mm_castsi128_ps(Select(_mm_castps_si128(mask), _mm_castps_si128(a), _mm_castps_si128(b)));
}

// Four pixels of a 16-bit buffer as 0x00RRGGBB (bit replication).
inline __m128i Load565x4(const uint16_t* c) {
  return _mm_setr_epi32((int)Expand565(c[0]), (int)Expand565(c[1]), (int)Expand565(c[2]),
                        (int)Expand565(c[3]));
}

// The lanes of `mask` of 0x00RRGGBB colours written to a 16-bit buffer
// from pixel px of row py on, each through the dither at its pixel.
inline void Store565x4(uint16_t* c, __m128i rgb, int mask, int px, int py) {
  alignas(16) uint32_t lane[4];
  _mm_store_si128((__m128i*)lane, rgb);
  for (int k = 0; k < 4; k++)
    if (mask >> k & 1)
      c[k] = DitherTo565((lane[k] >> 16) & 255, (lane[k] >> 8) & 255, lane[k] & 255, px + k, py);
}

// Into the 16-bit buffer: its colours read back by bit replication and
// written through the dither, as ShadeBoardPixel does.
void GouraudSpan16(const BoardTri& t, const BoardTarget& target, int py, int xl, int xr,
                   bool opaque) {
  float fy = (float)(py - t.y0);
  const BoardPlane* p = t.p;
  __m128 row[5], gx[5];
  for (int k = 0; k < 5; k++) {  // r, g, b, a, oow
    row[k] = _mm_set1_ps(PlaneRow(p[k], fy));
    gx[k] = _mm_set1_ps(p[k].gx);
  }
  size_t base = (size_t)py * target.pitch;
  uint16_t* colour16 = target.c16 + base;
  float* depth = target.depth + base;
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3);
  const __m128i byte = _mm_set1_epi32(255);
  const __m128i end = _mm_set1_epi32(xr);
  // Groups of four from xl; the last one's lanes past xr are masked off
  // (the row's padding keeps it inside the row).
  for (int px = xl; px < xr; px += 4) {
    __m128i x = _mm_add_epi32(_mm_set1_epi32(px), lanes);
    __m128 fx = _mm_cvtepi32_ps(_mm_sub_epi32(x, _mm_set1_epi32(t.x0)));
    __m128 key = _mm_add_ps(row[4], _mm_mul_ps(gx[4], fx));
    __m128 old = _mm_loadu_ps(depth + px);
    __m128 passf = _mm_and_ps(_mm_cmpge_ps(key, old), _mm_castsi128_ps(_mm_cmplt_epi32(x, end)));
    if (_mm_movemask_ps(passf) == 0) continue;
    __m128i r = ClampToInt(_mm_add_ps(row[0], _mm_mul_ps(gx[0], fx)));
    __m128i g = ClampToInt(_mm_add_ps(row[1], _mm_mul_ps(gx[1], fx)));
    __m128i b = ClampToInt(_mm_add_ps(row[2], _mm_mul_ps(gx[2], fx)));
    if (!opaque) {
      __m128i dst = Load565x4(colour16 + px);
      __m128i a = ClampToInt(_mm_add_ps(row[3], _mm_mul_ps(gx[3], fx)));
      __m128i ia = _mm_sub_epi32(byte, a);
      // Products of values below 256 fit the low 16 bits of each lane.
      __m128i dr = _mm_and_si128(_mm_srli_epi32(dst, 16), byte);
      __m128i dg = _mm_and_si128(_mm_srli_epi32(dst, 8), byte);
      __m128i db = _mm_and_si128(dst, byte);
      r = Div255x4(_mm_add_epi32(_mm_mullo_epi16(r, a), _mm_mullo_epi16(dr, ia)));
      g = Div255x4(_mm_add_epi32(_mm_mullo_epi16(g, a), _mm_mullo_epi16(dg, ia)));
      b = Div255x4(_mm_add_epi32(_mm_mullo_epi16(b, a), _mm_mullo_epi16(db, ia)));
    }
    __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(g, 8)), b);
    Store565x4(colour16 + px, out, _mm_movemask_ps(passf), px, py);
    _mm_storeu_ps(depth + px, Select(passf, key, old));
  }
}

// Walks rows y0..y1-1 of a triangle in the 32-bit buffer: row(py) sets up
// row py, then group(colour, depth, px, fx, inSpan) draws the groups of
// four from the span's first pixel, with fx the lanes' offsets from the
// box's left edge (whole numbers far below 2^24, counted up exactly) and
// inSpan the lanes before the span's end. The last group's lanes past the
// end stay inside the row's padding.
template <class Row, class Group>
inline void WalkGroupsOfFour(const BoardTri& t, const BoardTarget& target, int y0, int y1,
                             Row row, Group group) {
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3), four = _mm_set1_epi32(4);
  const __m128 lanesf = _mm_setr_ps(0, 1, 2, 3), fourf = _mm_set1_ps(4.0f);
  EdgeWalk walk[3];
  for (int i = 0; i < 3; i++) walk[i].Start(t.e[i], y0);
  const size_t pitch = (size_t)target.pitch;
  uint32_t* colour = target.c32 + (size_t)y0 * pitch;
  float* depth = target.depth + (size_t)y0 * pitch;
  for (int py = y0; py < y1; py++, colour += pitch, depth += pitch) {
    int xl, xr;
    if (!NextRowOfWalk(walk, t, xl, xr)) continue;
    xl = std::max(xl, target.clipX0), xr = std::min(xr, target.clipX1);
    if (xl >= xr) continue;
    row(py);
    __m128i left = _mm_sub_epi32(_mm_set1_epi32(xr - xl), lanes);
    __m128 fx = _mm_add_ps(_mm_set1_ps((float)(xl - t.x0)), lanesf);
    for (int px = xl; px < xr;
         px += 4, left = _mm_sub_epi32(left, four), fx = _mm_add_ps(fx, fourf))
      group(colour, depth, px, fx, _mm_castsi128_ps(_mm_cmpgt_epi32(left, _mm_setzero_si128())));
  }
}

// A triangle of one colour and one alpha throughout (a brick face), as the
// eight-wide loop draws it: only the depth is iterated, the blend runs on
// 16-bit channels, and every group is stored under its mask.
template <bool kOpaque>
void RasterFlat4(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardPlane& po = t.p[kAttrOow];
  const __m128i inverse = _mm_set1_epi64x((int64_t)t.flatInverse);
  const __m128i source = _mm_set1_epi64x((int64_t)t.flatSource);
  const __m128i solid = _mm_set1_epi32((int)t.flatRgb);
  const __m128i zero = _mm_setzero_si128();
  const __m128 gx = _mm_set1_ps(po.gx);
  __m128 row;
  WalkGroupsOfFour(
      t, target, y0, y1, [&](int py) { row = _mm_set1_ps(PlaneRow(po, (float)(py - t.y0))); },
      [&](uint32_t* colour, float* depth, int px, __m128 fx, __m128 inSpan) {
        __m128 key = _mm_add_ps(row, _mm_mul_ps(gx, fx));
        __m128 old = _mm_loadu_ps(depth + px);
        __m128 passf = _mm_and_ps(_mm_cmpge_ps(key, old), inSpan);
        __m128i dst = _mm_loadu_si128((const __m128i*)(colour + px));
        __m128i out = solid;
        if (!kOpaque) {
          __m128i lo = _mm_mullo_epi16(_mm_unpacklo_epi8(dst, zero), inverse);
          __m128i hi = _mm_mullo_epi16(_mm_unpackhi_epi8(dst, zero), inverse);
          out = _mm_packus_epi16(Div255FromHalfUpx8(_mm_add_epi16(lo, source)),
                                 Div255FromHalfUpx8(_mm_add_epi16(hi, source)));
        }
        _mm_storeu_si128((__m128i*)(colour + px), Select(_mm_castps_si128(passf), out, dst));
        _mm_storeu_ps(depth + px, Select(passf, key, old));
      });
}

// A Gouraud triangle in general; grey (the r, g and b planes the same, as
// the room's walls): one channel iterated and clamped for all three.
template <bool kOpaque, bool kGrey>
void RasterShaded4(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardPlane* p = t.p;
  __m128 gx[5], row[5];
  for (int k = 0; k < 5; k++) gx[k] = _mm_set1_ps(p[k].gx);  // r, g, b, a, oow
  const __m128i byte = _mm_set1_epi32(255);
  auto setRow = [&](int py) {
    float fy = (float)(py - t.y0);
    for (int k = 0; k < 5; k++) row[k] = _mm_set1_ps(PlaneRow(p[k], fy));
  };
  auto group = [&](uint32_t* colour, float* depth, int px, __m128 fx, __m128 inSpan) {
    __m128 key = _mm_add_ps(row[4], _mm_mul_ps(gx[4], fx));
    __m128 old = _mm_loadu_ps(depth + px);
    __m128 passf = _mm_and_ps(_mm_cmpge_ps(key, old), inSpan);
    if (_mm_movemask_ps(passf) == 0) return;
    __m128i r = ClampToInt(_mm_add_ps(row[0], _mm_mul_ps(gx[0], fx)));
    __m128i g = kGrey ? r : ClampToInt(_mm_add_ps(row[1], _mm_mul_ps(gx[1], fx)));
    __m128i b = kGrey ? r : ClampToInt(_mm_add_ps(row[2], _mm_mul_ps(gx[2], fx)));
    __m128i dst = _mm_loadu_si128((const __m128i*)(colour + px));
    if (!kOpaque) {
      __m128i a = ClampToInt(_mm_add_ps(row[3], _mm_mul_ps(gx[3], fx)));
      __m128i ia = _mm_sub_epi32(byte, a);
      // Products of values below 256 fit the low 16 bits of each lane.
      __m128i dr = _mm_and_si128(_mm_srli_epi32(dst, 16), byte);
      __m128i dg = _mm_and_si128(_mm_srli_epi32(dst, 8), byte);
      __m128i db = _mm_and_si128(dst, byte);
      __m128i sa = _mm_mullo_epi16(r, a);
      r = Div255x4(_mm_add_epi32(sa, _mm_mullo_epi16(dr, ia)));
      g = Div255x4(_mm_add_epi32(kGrey ? sa : _mm_mullo_epi16(g, a), _mm_mullo_epi16(dg, ia)));
      b = Div255x4(_mm_add_epi32(kGrey ? sa : _mm_mullo_epi16(b, a), _mm_mullo_epi16(db, ia)));
    }
    __m128i out = _mm_or_si128(_mm_or_si128(_mm_slli_epi32(r, 16), _mm_slli_epi32(g, 8)), b);
    _mm_storeu_si128((__m128i*)(colour + px), Select(_mm_castps_si128(passf), out, dst));
    _mm_storeu_ps(depth + px, Select(passf, key, old));
  };
  WalkGroupsOfFour(t, target, y0, y1, setRow, group);
}

// floor(clamp(s) * half) per lane, NaN to 0: TexelFixed of texture.cpp.
inline __m128i TexelFixed4(__m128 s, float half) {
  __m128 c = _mm_min_ps(_mm_max_ps(s, _mm_set1_ps(-65536.0f)), _mm_set1_ps(65536.0f));
  __m128 u = _mm_and_ps(_mm_mul_ps(c, _mm_set1_ps(half)), _mm_cmpord_ps(s, s));
  __m128i i = TruncateInRange(u);
  return _mm_add_epi32(i, _mm_castps_si128(_mm_cmplt_ps(u, _mm_cvtepi32_ps(i))));
}

void TextSpan(const BoardTri& t, const BoardTarget& target, int py, int xl, int xr) {
  float fy = (float)(py - t.y0);
  const BoardPlane &po = t.p[kAttrOow], &ps = t.p[kAttrSow], &pt = t.p[kAttrTow];
  __m128 rowO = _mm_set1_ps(PlaneRow(po, fy)), gxO = _mm_set1_ps(po.gx);
  __m128 rowS = _mm_set1_ps(PlaneRow(ps, fy)), gxS = _mm_set1_ps(ps.gx);
  __m128 rowT = _mm_set1_ps(PlaneRow(pt, fy)), gxT = _mm_set1_ps(pt.gx);
  float halfW = (float)(t.tex->width / 2.0f), halfH = (float)(t.tex->height / 2.0f);
  size_t base = (size_t)py * target.pitch;
  uint32_t* colour = target.c32 + base;
  float* depth = target.depth + base;
  const __m128i lanes = _mm_setr_epi32(0, 1, 2, 3), end = _mm_set1_epi32(xr);
  alignas(16) int u[4], v[4];
  for (int px = xl; px < xr; px += 4) {
    __m128i x = _mm_add_epi32(_mm_set1_epi32(px), lanes);
    __m128 fx = _mm_cvtepi32_ps(_mm_sub_epi32(x, _mm_set1_epi32(t.x0)));
    __m128 oow = _mm_add_ps(rowO, _mm_mul_ps(gxO, fx));
    __m128 old = _mm_loadu_ps(depth + px);
    __m128 pass = _mm_and_ps(_mm_cmpge_ps(oow, old), _mm_castsi128_ps(_mm_cmplt_epi32(x, end)));
    int mask = _mm_movemask_ps(pass);
    if (mask == 0) continue;
    _mm_storeu_ps(depth + px, _mm_or_ps(_mm_and_ps(pass, oow), _mm_andnot_ps(pass, old)));
    __m128 sow = _mm_add_ps(rowS, _mm_mul_ps(gxS, fx)), tow = _mm_add_ps(rowT, _mm_mul_ps(gxT, fx));
    _mm_store_si128((__m128i*)u, TexelFixed4(_mm_div_ps(sow, oow), halfW));
    _mm_store_si128((__m128i*)v, TexelFixed4(_mm_div_ps(tow, oow), halfH));
    for (int k = 0; k < 4; k++) {
      if (!(mask >> k & 1)) continue;
      uint32_t texel = SampleBoardTexel(*t.tex, u[k], v[k], t.bilinear);
      int a = (int)(texel >> 24);
      if (a == 0) continue;  // a clear texel leaves the screen as it is
      uint32_t& c = colour[px + k];
      if (a == 255) {
        c = texel & 0xFFFFFF;
        continue;
      }
      uint32_t out = 0;
      for (int shift = 0; shift < 24; shift += 8) {
        int s = (texel >> shift) & 255, d = (c >> shift) & 255;
        out |= (uint32_t)Div255(s * a + d * (255 - a)) << shift;
      }
      c = out;
    }
  }
}

}  // namespace

#if QTX_BOARD_HAS_AVX2
bool g_boardUseAvx2 = __builtin_cpu_supports("avx2");
#endif

void RasterGouraudSse2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  bool opaque = t.fast == kFastGouraudOpaque;
  if (t.flat) {
    if (t.flatAlpha == 255)
      RasterFlat4<true>(t, target, y0, y1);
    else
      RasterFlat4<false>(t, target, y0, y1);
  } else if (t.grey) {
    if (opaque)
      RasterShaded4<true, true>(t, target, y0, y1);
    else
      RasterShaded4<false, true>(t, target, y0, y1);
  } else {
    if (opaque)
      RasterShaded4<true, false>(t, target, y0, y1);
    else
      RasterShaded4<false, false>(t, target, y0, y1);
  }
}

bool DrawBoardSpanFast(const BoardTri& t, const BoardTarget& target, int py, int xl, int xr) {
  switch (t.fast) {
    case kFastGouraud:
    case kFastGouraudOpaque:
      if (!target.c16) return false;  // 32 bits: a triangle at a time
      GouraudSpan16(t, target, py, xl, xr, t.fast == kFastGouraudOpaque);
      return true;
    case kFastText:
      if (target.c16) return false;  // the 16-bit text is drawn by the general path
      TextSpan(t, target, py, xl, xr);
      return true;
    default: return false;
  }
}
