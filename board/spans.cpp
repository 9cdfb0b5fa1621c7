// The board's hot loops: spans specialised for the states the game draws
// in, four pixels at a time with SSE2 (on every x86-64). Each computes
// exactly what ShadeBoardPixel computes for the same pixel, in the same
// float operations and order, so the pictures agree to the bit; the tests
// hold them to that.
//
// The Gouraud and text loops also come eight pixels wide, a whole triangle
// at a time (spans_avx2.cpp), used where the processor has AVX2. In the
// browser the SSE2 intrinsics become WebAssembly's 128-bit SIMD, and the
// four-wide loops are the fast paths.
//
// - Gouraud: colour and alpha from the vertices, source-alpha blending,
//   w-buffer less-or-equal with depth writes (the room, bricks, ball and
//   lines). Opaque triangles (alpha 255 at every vertex) skip the blend,
//   whose result they would not change. Also into the 16-bit buffer of the
//   16-bit look (four pixels wide only).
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

inline __m128i ClampToInt(__m128 v) {
  v = _mm_max_ps(v, _mm_setzero_ps());
  v = _mm_min_ps(v, _mm_set1_ps(255.0f));
  return TruncateInRange(v);
}

// Rounded x / 255 per 32-bit lane, for 0 <= x <= 65535.
inline __m128i Div255x4(__m128i x) {
  x = _mm_add_epi32(x, _mm_set1_epi32(128));
  return _mm_srli_epi32(_mm_add_epi32(x, _mm_srli_epi32(x, 8)), 8);
}

inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
  return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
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

// Into a 32-bit colour buffer, or (k16) a 16-bit one: its colours read
// back by bit replication and written through the dither, as
// ShadeBoardPixel does.
template <bool k16>
void GouraudSpan(const BoardTri& t, const BoardTarget& target, int py, int xl, int xr,
                 bool opaque) {
  float fy = (float)(py - t.y0);
  const BoardPlane* p = t.p;
  __m128 row[5], gx[5];
  for (int k = 0; k < 5; k++) {  // r, g, b, a, oow
    row[k] = _mm_set1_ps(PlaneRow(p[k], fy));
    gx[k] = _mm_set1_ps(p[k].gx);
  }
  size_t base = (size_t)py * target.pitch;
  uint32_t* colour = k16 ? nullptr : target.c32 + base;
  uint16_t* colour16 = k16 ? target.c16 + base : nullptr;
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
    __m128i pass = _mm_castps_si128(passf);
    __m128i r = ClampToInt(_mm_add_ps(row[0], _mm_mul_ps(gx[0], fx)));
    __m128i g = ClampToInt(_mm_add_ps(row[1], _mm_mul_ps(gx[1], fx)));
    __m128i b = ClampToInt(_mm_add_ps(row[2], _mm_mul_ps(gx[2], fx)));
    __m128i dst = k16 ? Load565x4(colour16 + px) : _mm_loadu_si128((const __m128i*)(colour + px));
    if (!opaque) {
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
    if (k16)
      Store565x4(colour16 + px, out, _mm_movemask_ps(passf), px, py);
    else
      _mm_storeu_si128((__m128i*)(colour + px), Select(pass, out, dst));
    _mm_storeu_ps(depth + px, _mm_or_ps(_mm_and_ps(passf, key), _mm_andnot_ps(passf, old)));
  }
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

bool DrawBoardSpanFast(const BoardTri& t, const BoardTarget& target, int py, int xl, int xr) {
  switch (t.fast) {
    case kFastGouraud:
    case kFastGouraudOpaque:
      if (target.c16)
        GouraudSpan<true>(t, target, py, xl, xr, t.fast == kFastGouraudOpaque);
      else
        GouraudSpan<false>(t, target, py, xl, xr, t.fast == kFastGouraudOpaque);
      return true;
    case kFastText:
      if (target.c16) return false;  // the 16-bit text is drawn by the general path
      TextSpan(t, target, py, xl, xr);
      return true;
    default: return false;
  }
}
