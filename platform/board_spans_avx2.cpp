// The Gouraud triangles of board_spans.cpp eight pixels at a time, rows and
// all, for processors with AVX2 (chosen at run time). Same operations in the same
// order as the four-wide loop and ShadeBoardPixel, so the same picture.
// Built with -mavx2 and without contraction of multiply-adds.
#include <immintrin.h>

#include "platform/board_internal.h"

namespace {

inline __m256i ClampToInt(__m256 v) {
  v = _mm256_max_ps(v, _mm256_setzero_ps());
  v = _mm256_min_ps(v, _mm256_set1_ps(255.0f));
  return _mm256_cvttps_epi32(v);
}

// ClampColour of board_raster.cpp: NaN to 0.
inline int ClampToIntScalar(float v) {
  v = v > 0.0f ? v : 0.0f;
  v = v < 255.0f ? v : 255.0f;
  return (int)v;
}

inline __m256i Div255x8(__m256i x) {
  x = _mm256_add_epi32(x, _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
}

// A triangle of one colour and one alpha throughout (a brick face): its
// colour is the same clamped value at every pixel, so only the depth is
// iterated, and the blend s*a + d*(255 - a) runs on 16-bit channels,
// sixteen to a register: each term stays below 65536, as in Div255.
__attribute__((noinline)) void RasterFlatAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardPlane& po = t.p[kAttrOow];
  int rgba[4];
  for (int k = 0; k < 4; k++) rgba[k] = ClampToIntScalar(t.p[k].base);
  const int a = rgba[kAttrA], ia = 255 - a;
  // Per pixel b, g, r, and the colour buffer's unused top byte (kept 0).
  const __m256i inverse = _mm256_set1_epi64x(((int64_t)ia << 32) | ((int64_t)ia << 16) | ia);
  const __m256i source = _mm256_set1_epi64x(((int64_t)128 << 48) |
                                            ((int64_t)(rgba[0] * a + 128) << 32) |
                                            ((int64_t)(rgba[1] * a + 128) << 16) |
                                            (rgba[2] * a + 128));
  const __m256i solid = _mm256_set1_epi32((rgba[0] << 16) | (rgba[1] << 8) | rgba[2]);
  const bool opaque = a == 255;
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), zero = _mm256_setzero_si256();
  const __m256i x0 = _mm256_set1_epi32(t.x0), eight = _mm256_set1_epi32(8);
  const __m256 base = _mm256_set1_ps(po.base), gy = _mm256_set1_ps(po.gy), gx = _mm256_set1_ps(po.gx);
  const __m256 eightf = _mm256_set1_ps(8.0f);
  EdgeWalk walk[3];
  for (int i = 0; i < 3; i++) walk[i].Start(t.e[i], t.inva[i], y0);
  for (int py = y0; py < y1; py++) {
    int xl, xr;
    if (!NextRowOfWalk(walk, t, xl, xr)) continue;
    __m256 row = _mm256_add_ps(base, _mm256_mul_ps(gy, _mm256_set1_ps((float)(py - t.y0))));
    size_t offset = (size_t)py * target.pitch;
    uint32_t* colour = target.c32 + offset;
    float* depth = target.depth + offset;
    const __m256i end = _mm256_set1_epi32(xr);
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(xl), lanes);
    __m256 fx = _mm256_cvtepi32_ps(_mm256_sub_epi32(x, x0));
    for (int px = xl; px < xr; px += 8, x = _mm256_add_epi32(x, eight), fx = _mm256_add_ps(fx, eightf)) {
      __m256 key = _mm256_add_ps(row, _mm256_mul_ps(gx, fx));
      __m256 old = _mm256_loadu_ps(depth + px);
      __m256 passf = _mm256_and_ps(_mm256_cmp_ps(key, old, _CMP_GE_OS),
                                   _mm256_castsi256_ps(_mm256_cmpgt_epi32(end, x)));
      if (_mm256_movemask_ps(passf) == 0) continue;
      __m256i dst = _mm256_loadu_si256((const __m256i*)(colour + px));
      __m256i out = solid;
      if (!opaque) {
        __m256i lo = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), inverse), source);
        __m256i hi = _mm256_add_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), inverse), source);
        lo = _mm256_srli_epi16(_mm256_add_epi16(lo, _mm256_srli_epi16(lo, 8)), 8);
        hi = _mm256_srli_epi16(_mm256_add_epi16(hi, _mm256_srli_epi16(hi, 8)), 8);
        out = _mm256_packus_epi16(lo, hi);
      }
      __m256i pass = _mm256_castps_si256(passf);
      _mm256_storeu_si256((__m256i*)(colour + px), _mm256_blendv_epi8(dst, out, pass));
      _mm256_storeu_ps(depth + px, _mm256_blendv_ps(old, key, passf));
    }
  }
}

}  // namespace

void RasterGouraudAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardPlane* p = t.p;
  if (IsFlatBoardTri(t)) {
    RasterFlatAvx2(t, target, y0, y1);
    return;
  }
  const bool opaque = t.fast == kFastGouraudOpaque;
  __m256 base[5], gy[5], gx[5];
  for (int k = 0; k < 5; k++) {  // r, g, b, a, oow
    base[k] = _mm256_set1_ps(p[k].base);
    gy[k] = _mm256_set1_ps(p[k].gy);
    gx[k] = _mm256_set1_ps(p[k].gx);
  }
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i byte = _mm256_set1_epi32(255);
  const __m256i x0 = _mm256_set1_epi32(t.x0), eight = _mm256_set1_epi32(8);
  const __m256 eightf = _mm256_set1_ps(8.0f);
  EdgeWalk walk[3];
  for (int i = 0; i < 3; i++) walk[i].Start(t.e[i], t.inva[i], y0);
  for (int py = y0; py < y1; py++) {
    int xl, xr;
    if (!NextRowOfWalk(walk, t, xl, xr)) continue;
    __m256 fy = _mm256_set1_ps((float)(py - t.y0));
    __m256 row[5];
    for (int k = 0; k < 5; k++) row[k] = _mm256_add_ps(base[k], _mm256_mul_ps(gy[k], fy));
    size_t offset = (size_t)py * target.pitch;
    uint32_t* colour = target.c32 + offset;
    float* depth = target.depth + offset;
    const __m256i end = _mm256_set1_epi32(xr);
    // Groups of eight from xl; the last one's lanes past xr are masked off
    // (the row's padding keeps it inside the row).
    // fx counts up by 8 exactly (whole numbers far below 2^24).
    __m256i x = _mm256_add_epi32(_mm256_set1_epi32(xl), lanes);
    __m256 fx = _mm256_cvtepi32_ps(_mm256_sub_epi32(x, x0));
    for (int px = xl; px < xr; px += 8, x = _mm256_add_epi32(x, eight), fx = _mm256_add_ps(fx, eightf)) {
      __m256 key = _mm256_add_ps(row[4], _mm256_mul_ps(gx[4], fx));
      __m256 old = _mm256_loadu_ps(depth + px);
      __m256 passf = _mm256_and_ps(_mm256_cmp_ps(key, old, _CMP_GE_OS),
                                   _mm256_castsi256_ps(_mm256_cmpgt_epi32(end, x)));
      if (_mm256_movemask_ps(passf) == 0) continue;
      __m256i r = ClampToInt(_mm256_add_ps(row[0], _mm256_mul_ps(gx[0], fx)));
      __m256i g = ClampToInt(_mm256_add_ps(row[1], _mm256_mul_ps(gx[1], fx)));
      __m256i b = ClampToInt(_mm256_add_ps(row[2], _mm256_mul_ps(gx[2], fx)));
      __m256i dst = _mm256_loadu_si256((const __m256i*)(colour + px));
      if (!opaque) {
        __m256i a = ClampToInt(_mm256_add_ps(row[3], _mm256_mul_ps(gx[3], fx)));
        __m256i ia = _mm256_sub_epi32(byte, a);
        __m256i dr = _mm256_and_si256(_mm256_srli_epi32(dst, 16), byte);
        __m256i dg = _mm256_and_si256(_mm256_srli_epi32(dst, 8), byte);
        __m256i db = _mm256_and_si256(dst, byte);
        r = Div255x8(_mm256_add_epi32(_mm256_mullo_epi16(r, a), _mm256_mullo_epi16(dr, ia)));
        g = Div255x8(_mm256_add_epi32(_mm256_mullo_epi16(g, a), _mm256_mullo_epi16(dg, ia)));
        b = Div255x8(_mm256_add_epi32(_mm256_mullo_epi16(b, a), _mm256_mullo_epi16(db, ia)));
      }
      __m256i out =
          _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), b);
      __m256i pass = _mm256_castps_si256(passf);
      _mm256_storeu_si256((__m256i*)(colour + px), _mm256_blendv_epi8(dst, out, pass));
      _mm256_storeu_ps(depth + px, _mm256_blendv_ps(old, key, passf));
    }
  }
}
