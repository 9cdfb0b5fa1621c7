// The board's hot loops eight pixels at a time, whole triangles at a time,
// for processors with AVX2 (chosen at run time): Gouraud triangles, faces
// of one colour (the bricks) and bilinear text. Same operations in the same
// order as the four-wide loops of spans.cpp and ShadeBoardPixel, so
// the same picture. Built with -mavx2 and without contraction of
// multiply-adds. They reproduce what spans.cpp lists: the board's w-buffer
// less-or-equal with depth writes and its source-alpha blending.
#include <immintrin.h>

#include <cstring>

#include "board/internal.h"

namespace {

inline __m256i ClampToInt(__m256 v) {
  v = _mm256_max_ps(v, _mm256_setzero_ps());
  v = _mm256_min_ps(v, _mm256_set1_ps(255.0f));
  return _mm256_cvttps_epi32(v);
}

inline __m256i Div255x8(__m256i x) {
  x = _mm256_add_epi32(x, _mm256_set1_epi32(128));
  return _mm256_srli_epi32(_mm256_add_epi32(x, _mm256_srli_epi32(x, 8)), 8);
}

// Rounded x / 255 on 16-bit lanes from y = x + 128, for 0 <= x <= 65025:
// (y * 257) >> 16 is (y + (y >> 8)) >> 8 of Div255, as the two differ by
// less than one below a whole number; the high half of the product does it
// in one step.
inline __m256i Div255FromHalfUpx16(__m256i y) {
  return _mm256_mulhi_epu16(y, _mm256_set1_epi16(257));
}

// Rounded x / 255 on 16-bit lanes, for 0 <= x <= 65025.
inline __m256i Div255x16(__m256i x) { return Div255FromHalfUpx16(_mm256_add_epi16(x, _mm256_set1_epi16(128))); }

// The spans of up to 16 rows: first pixel, pixel count (none where it is
// 0 or less) and the first pixel's offset from the box's left edge.
struct RowSpans {
  alignas(16) int xl[16];
  alignas(16) int width[16];
  alignas(16) float fx[16];
};

// Each bound of a row is ceil(n / d) for a numerator n that moves by s from
// row to row. In doubles this is exact: n, s and d are whole numbers far
// below 2^53, so every sum is exact and the quotient, rounded once, lies
// within 1/d of n / d only where n / d is whole itself. Four rows to a
// register. Only columns clip0..clip1-1 are taken.
__attribute__((always_inline)) inline void FindRowSpans(const BoardTri& t, int y0, int n,
                                                        RowSpans& out, int clip0 = 0,
                                                        int clip1 = 1 << 30) {
  const __m256d x0 = _mm256_set1_pd(t.x0);
  const __m256d l0 = _mm256_set1_pd(std::max(t.x0, clip0)), l1 = _mm256_set1_pd(std::min(t.x1, clip1));
  const __m256d lanes = _mm256_setr_pd(0, 1, 2, 3);
  const double rows = (double)(y0 - t.walkY0);
  __m256d num[3], step[3], div[3];
  for (int i = 0; i < 3; i++) {
    __m256d s = _mm256_set1_pd(t.boundS[i]);
    num[i] = _mm256_add_pd(_mm256_set1_pd(t.boundN[i] + rows * t.boundS[i]), _mm256_mul_pd(lanes, s));
    step[i] = _mm256_add_pd(_mm256_add_pd(s, s), _mm256_add_pd(s, s));
    div[i] = _mm256_set1_pd(t.boundD[i]);
  }
  const __m256d thirdLower = _mm256_castsi256_pd(_mm256_set1_epi64x(t.thirdLower ? -1 : 0));
  for (int r = 0; r < n; r += 4) {
    __m256d q[3];
    for (int i = 0; i < 3; i++) {
      q[i] = _mm256_ceil_pd(_mm256_div_pd(num[i], div[i]));
      num[i] = _mm256_add_pd(num[i], step[i]);
    }
    __m256d lo = _mm256_max_pd(_mm256_max_pd(l0, q[0]), _mm256_blendv_pd(l0, q[2], thirdLower));
    __m256d hi = _mm256_min_pd(_mm256_min_pd(l1, q[1]), _mm256_blendv_pd(q[2], l1, thirdLower));
    lo = _mm256_min_pd(lo, l1);  // in [x0, x1]: it fits an int
    _mm_store_si128((__m128i*)(out.xl + r), _mm256_cvttpd_epi32(lo));
    _mm_store_si128((__m128i*)(out.width + r), _mm256_cvttpd_epi32(_mm256_sub_pd(_mm256_max_pd(hi, lo), lo)));
    _mm_store_ps(out.fx + r, _mm256_cvtpd_ps(_mm256_sub_pd(lo, x0)));
  }
}

}  // namespace

void BoardRowSpansAvx2(const BoardTri& t, int y0, int n, int* xl, int* xr) {
  RowSpans s;
  FindRowSpans(t, y0, n, s);
  for (int i = 0; i < n; i++) xl[i] = s.xl[i], xr[i] = s.xl[i] + s.width[i];
}

namespace {

// Walks rows y0..y1-1 of a triangle, 16 rows at a time: chunk(cy) sets up
// rows cy..cy+15, then for each row with pixels row(py, i) sets up row
// py = cy + i, and group(colour, depth, px, fx, inSpan) draws the groups of eight
// from the span's first pixel, with fx the lanes' offsets from the box's
// left edge (counted up by 8 exactly: whole numbers far below 2^24) and
// inSpan the lanes before the span's end. The last group's lanes past the
// end stay inside the row's padding.
template <class Chunk, class Row, class Group>
inline void WalkGroupsOfEight(const BoardTri& t, const BoardTarget& target, int y0, int y1,
                              Chunk chunk, Row row, Group group) {
  const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
  const __m256i eight = _mm256_set1_epi32(8);
  const __m256 lanesf = _mm256_setr_ps(0, 1, 2, 3, 4, 5, 6, 7), eightf = _mm256_set1_ps(8.0f);
  y0 = std::max(y0, t.walkY0), y1 = std::min(y1, t.walkY1);
  const size_t pitch = (size_t)target.pitch;
  RowSpans spans;
  for (int cy = y0; cy < y1; cy += 16) {
    int n = std::min(16, y1 - cy);
    FindRowSpans(t, cy, n, spans, target.clipX0, target.clipX1);
    chunk(cy);
    uint32_t* colour = target.c32 + (size_t)cy * pitch;
    float* depth = target.depth + (size_t)cy * pitch;
    for (int i = 0; i < n; i++, colour += pitch, depth += pitch) {
      int w = spans.width[i];
      if (w <= 0) continue;
      row(cy + i, i);
      // Lanes [0, w) of the span's pixels left are in the span.
      __m256i left = _mm256_sub_epi32(_mm256_set1_epi32(w), lanes);
      __m256 fx = _mm256_add_ps(_mm256_broadcast_ss(&spans.fx[i]), lanesf);
      for (int px = spans.xl[i]; w > 0; px += 8, w -= 8, left = _mm256_sub_epi32(left, eight),
               fx = _mm256_add_ps(fx, eightf))
        group(colour, depth, px, fx, _mm256_castsi256_ps(_mm256_cmpgt_epi32(left, _mm256_setzero_si256())));
    }
  }
}

// Nothing set up for a chunk of rows.
inline void NoChunk(int) {}

// A triangle of one colour and one alpha throughout (a brick face): its
// colour is the same clamped value at every pixel, so only the depth is
// iterated, and the blend s*a + d*(255 - a) runs on 16-bit channels,
// sixteen to a register: each term stays below 65536, as in Div255. Every
// group is blended and stored under its mask, with no branch on the depth
// test (most groups of the translucent bricks pass it). The rows' depth
// (base + gy*fy) is found for 16 rows at a time.
template <bool kOpaque>
void RasterFlatAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardPlane& po = t.p[kAttrOow];
  const __m256i inverse = _mm256_set1_epi64x((int64_t)t.flatInverse);
  const __m256i source = _mm256_set1_epi64x((int64_t)t.flatSource);
  const __m256i solid = _mm256_set1_epi32((int)t.flatRgb);
  const __m256i zero = _mm256_setzero_si256();
  const __m256 base = _mm256_set1_ps(po.base), gy = _mm256_set1_ps(po.gy), gx = _mm256_set1_ps(po.gx);
  alignas(32) float keys[16];
  __m256 row;
  WalkGroupsOfEight(
      t, target, y0, y1,
      [&](int cy) {
        __m256 fy = _mm256_cvtepi32_ps(_mm256_add_epi32(_mm256_set1_epi32(cy - t.y0),
                                                        _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7)));
        _mm256_store_ps(keys, _mm256_add_ps(base, _mm256_mul_ps(gy, fy)));
        fy = _mm256_add_ps(fy, _mm256_set1_ps(8.0f));
        _mm256_store_ps(keys + 8, _mm256_add_ps(base, _mm256_mul_ps(gy, fy)));
      },
      [&](int, int i) { row = _mm256_broadcast_ss(&keys[i]); },
      [&](uint32_t* colour, float* depth, int px, __m256 fx, __m256 inSpan) {
        __m256 key = _mm256_add_ps(row, _mm256_mul_ps(gx, fx));
        __m256 old = _mm256_loadu_ps(depth + px);
        __m256 passf = _mm256_and_ps(_mm256_cmp_ps(key, old, _CMP_GE_OS), inSpan);
        __m256i dst = _mm256_loadu_si256((const __m256i*)(colour + px));
        __m256i out = solid;
        if (!kOpaque) {
          __m256i lo = _mm256_mullo_epi16(_mm256_unpacklo_epi8(dst, zero), inverse);
          __m256i hi = _mm256_mullo_epi16(_mm256_unpackhi_epi8(dst, zero), inverse);
          out = _mm256_packus_epi16(Div255FromHalfUpx16(_mm256_add_epi16(lo, source)),
                                    Div255FromHalfUpx16(_mm256_add_epi16(hi, source)));
        }
        __m256i pass = _mm256_castps_si256(passf);
        _mm256_storeu_si256((__m256i*)(colour + px), _mm256_blendv_epi8(dst, out, pass));
        _mm256_storeu_ps(depth + px, _mm256_blendv_ps(old, key, passf));
      });
}

// floor(clamp(s) * half) per lane, NaN to 0: TexelFixed of texture.cpp.
inline __m256i TexelFixed8(__m256 s, __m256 half) {
  __m256 c = _mm256_min_ps(_mm256_max_ps(s, _mm256_set1_ps(-65536.0f)), _mm256_set1_ps(65536.0f));
  __m256 u = _mm256_and_ps(_mm256_mul_ps(c, half), _mm256_cmp_ps(s, s, _CMP_ORD_Q));
  __m256i i = _mm256_cvttps_epi32(u);
  return _mm256_add_epi32(i, _mm256_castps_si256(_mm256_cmp_ps(u, _mm256_cvtepi32_ps(i), _CMP_LT_OS)));
}

// A texel index per lane wrapped or clamped into 0..mask.
inline __m256i WrapTexel(__m256i i, __m256i mask, bool clamp) {
  return clamp ? _mm256_max_epi32(_mm256_min_epi32(i, mask), _mm256_setzero_si256())
               : _mm256_and_si256(i, mask);
}

// Two channels of each texel (b and r, or g and a) on the 16-bit halves of
// its lane, filtered as SampleBoardTexel does: across with 16-bit products,
// then down with paired multiply-adds, one rounding.
inline __m256i FilterPair(__m256i c00, __m256i c10, __m256i c01, __m256i c11, __m256i wl,
                          __m256i wr, __m256i wvLo, __m256i wvHi) {
  __m256i top = _mm256_add_epi16(_mm256_mullo_epi16(c00, wl), _mm256_mullo_epi16(c10, wr));
  __m256i bottom = _mm256_add_epi16(_mm256_mullo_epi16(c01, wl), _mm256_mullo_epi16(c11, wr));
  const __m256i round = _mm256_set1_epi32(8192);
  __m256i lo = _mm256_madd_epi16(_mm256_unpacklo_epi16(top, bottom), wvLo);
  __m256i hi = _mm256_madd_epi16(_mm256_unpackhi_epi16(top, bottom), wvHi);
  lo = _mm256_srli_epi32(_mm256_add_epi32(lo, round), 14);
  hi = _mm256_srli_epi32(_mm256_add_epi32(hi, round), 14);
  return _mm256_packs_epi32(lo, hi);
}

}  // namespace

// Rows y0..y1-1 of a text triangle with a bilinear texture, eight pixels at
// a time: the same operations as TextSpan and SampleBoardTexel, with the
// four texels of each pixel gathered. A group whose texels are all clear
// leaves the colour as it is; the blend of the others is the same formula
// for every alpha (at 0 it gives the screen, at 255 the texel, exactly).
void RasterTextAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardTexture& tex = *t.tex;
  const BoardPlane &po = t.p[kAttrOow], &ps = t.p[kAttrSow], &pt = t.p[kAttrTow];
  const __m256 halfW = _mm256_set1_ps((float)(tex.width / 2.0f));
  const __m256 halfH = _mm256_set1_ps((float)(tex.height / 2.0f));
  const __m256i wmask = _mm256_set1_epi32(tex.wmask), hmask = _mm256_set1_epi32(tex.hmask);
  const __m256i one = _mm256_set1_epi32(1), c64 = _mm256_set1_epi32(64);
  const __m256i c127 = _mm256_set1_epi32(127), c128 = _mm256_set1_epi32(128);
  const __m256i low8 = _mm256_set1_epi32(0x00FF00FF), rgb = _mm256_set1_epi32(0x00FFFFFF);
  const __m256i c255 = _mm256_set1_epi16(255);
  const int* texels = (const int*)tex.argb.data();
  const int shift = __builtin_ctz((unsigned)tex.width);
  const __m256 gxO = _mm256_set1_ps(po.gx), gxS = _mm256_set1_ps(ps.gx), gxT = _mm256_set1_ps(pt.gx);
  __m256 rowO, rowS, rowT;
  auto row = [&](int py, int) {
    float fy = (float)(py - t.y0);
    rowO = _mm256_set1_ps(PlaneRow(po, fy));
    rowS = _mm256_set1_ps(PlaneRow(ps, fy));
    rowT = _mm256_set1_ps(PlaneRow(pt, fy));
  };
  auto group = [&](uint32_t* colour, float* depth, int px, __m256 fx, __m256 inSpan) {
    __m256 oow = _mm256_add_ps(rowO, _mm256_mul_ps(gxO, fx));
    __m256 old = _mm256_loadu_ps(depth + px);
    __m256 passf = _mm256_and_ps(_mm256_cmp_ps(oow, old, _CMP_GE_OS), inSpan);
    int mask = _mm256_movemask_ps(passf);
    if (mask == 0) return;
    _mm256_storeu_ps(depth + px, _mm256_blendv_ps(old, oow, passf));
    __m256 sow = _mm256_add_ps(rowS, _mm256_mul_ps(gxS, fx));
    __m256 tow = _mm256_add_ps(rowT, _mm256_mul_ps(gxT, fx));
    __m256i u = _mm256_sub_epi32(TexelFixed8(_mm256_div_ps(sow, oow), halfW), c64);
    __m256i v = _mm256_sub_epi32(TexelFixed8(_mm256_div_ps(tow, oow), halfH), c64);
    __m256i iu = _mm256_srai_epi32(u, 7), iv = _mm256_srai_epi32(v, 7);
    __m256i tx0 = WrapTexel(iu, wmask, tex.sclamp);
    __m256i tx1 = WrapTexel(_mm256_add_epi32(iu, one), wmask, tex.sclamp);
    __m256i row0 = _mm256_slli_epi32(WrapTexel(iv, hmask, tex.tclamp), shift);
    __m256i row1 = _mm256_slli_epi32(WrapTexel(_mm256_add_epi32(iv, one), hmask, tex.tclamp), shift);
    __m256i c00 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row0, tx0), 4);
    __m256i c10 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row0, tx1), 4);
    __m256i c01 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row1, tx0), 4);
    __m256i c11 = _mm256_i32gather_epi32(texels, _mm256_add_epi32(row1, tx1), 4);
    __m256i any = _mm256_srli_epi32(
        _mm256_or_si256(_mm256_or_si256(c00, c10), _mm256_or_si256(c01, c11)), 24);
    if ((_mm256_movemask_ps(_mm256_castsi256_ps(_mm256_cmpeq_epi32(any, _mm256_setzero_si256()))) &
         mask) == mask)
      return;  // every texel clear
    // Weights on both 16-bit halves of a lane across, paired down.
    __m256i fu = _mm256_and_si256(u, c127), fv = _mm256_and_si256(v, c127);
    __m256i wr = _mm256_or_si256(fu, _mm256_slli_epi32(fu, 16));
    __m256i wl = _mm256_sub_epi16(_mm256_set1_epi16(128), wr);
    __m256i wv = _mm256_or_si256(_mm256_sub_epi32(c128, fv), _mm256_slli_epi32(fv, 16));
    __m256i wvLo = _mm256_unpacklo_epi32(wv, wv), wvHi = _mm256_unpackhi_epi32(wv, wv);
    auto br = [&](__m256i c) { return _mm256_and_si256(c, low8); };
    auto ga = [&](__m256i c) { return _mm256_and_si256(_mm256_srli_epi32(c, 8), low8); };
    __m256i sBR = FilterPair(br(c00), br(c10), br(c01), br(c11), wl, wr, wvLo, wvHi);
    __m256i sGA = FilterPair(ga(c00), ga(c10), ga(c01), ga(c11), wl, wr, wvLo, wvHi);
    // Blend: s*a + d*(255 - a) per channel, each below 65536.
    __m256i a = _mm256_srli_epi32(sGA, 16);
    __m256i a2 = _mm256_or_si256(a, _mm256_slli_epi32(a, 16));
    __m256i ia2 = _mm256_sub_epi16(c255, a2);
    __m256i dst = _mm256_loadu_si256((const __m256i*)(colour + px));
    __m256i dBR = br(dst), dGA = ga(dst);
    __m256i oBR = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sBR, a2), _mm256_mullo_epi16(dBR, ia2)));
    __m256i oGA = Div255x16(_mm256_add_epi16(_mm256_mullo_epi16(sGA, a2), _mm256_mullo_epi16(dGA, ia2)));
    __m256i out = _mm256_and_si256(_mm256_or_si256(oBR, _mm256_slli_epi32(oGA, 8)), rgb);
    _mm256_storeu_si256((__m256i*)(colour + px),
                        _mm256_blendv_epi8(dst, out, _mm256_castps_si256(passf)));
  };
  WalkGroupsOfEight(t, target, y0, y1, NoChunk, row, group);
}

namespace {

// A Gouraud triangle in general. Grey (r, g and b the same planes, as the
// room's walls): one channel is iterated and clamped for all three.
template <bool kOpaque, bool kGrey>
void RasterShadedAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  const BoardPlane* p = t.p;
  __m256 base[5], gy[5], gx[5];
  for (int k = 0; k < 5; k++) {  // r, g, b, a, oow
    base[k] = _mm256_set1_ps(p[k].base);
    gy[k] = _mm256_set1_ps(p[k].gy);
    gx[k] = _mm256_set1_ps(p[k].gx);
  }
  const __m256i byte = _mm256_set1_epi32(255);
  __m256 row[5];
  auto setRow = [&](int py, int) {
    __m256 fy = _mm256_set1_ps((float)(py - t.y0));
    for (int k = 0; k < 5; k++) row[k] = _mm256_add_ps(base[k], _mm256_mul_ps(gy[k], fy));
  };
  auto group = [&](uint32_t* colour, float* depth, int px, __m256 fx, __m256 inSpan) {
    __m256 key = _mm256_add_ps(row[4], _mm256_mul_ps(gx[4], fx));
    __m256 old = _mm256_loadu_ps(depth + px);
    __m256 passf = _mm256_and_ps(_mm256_cmp_ps(key, old, _CMP_GE_OS), inSpan);
    if (_mm256_movemask_ps(passf) == 0) return;
    __m256i r = ClampToInt(_mm256_add_ps(row[0], _mm256_mul_ps(gx[0], fx)));
    __m256i g = kGrey ? r : ClampToInt(_mm256_add_ps(row[1], _mm256_mul_ps(gx[1], fx)));
    __m256i b = kGrey ? r : ClampToInt(_mm256_add_ps(row[2], _mm256_mul_ps(gx[2], fx)));
    __m256i dst = _mm256_loadu_si256((const __m256i*)(colour + px));
    if (!kOpaque) {
      __m256i a = ClampToInt(_mm256_add_ps(row[3], _mm256_mul_ps(gx[3], fx)));
      __m256i ia = _mm256_sub_epi32(byte, a);
      __m256i dr = _mm256_and_si256(_mm256_srli_epi32(dst, 16), byte);
      __m256i dg = _mm256_and_si256(_mm256_srli_epi32(dst, 8), byte);
      __m256i db = _mm256_and_si256(dst, byte);
      __m256i sa = _mm256_mullo_epi16(r, a);
      r = Div255x8(_mm256_add_epi32(sa, _mm256_mullo_epi16(dr, ia)));
      g = Div255x8(_mm256_add_epi32(kGrey ? sa : _mm256_mullo_epi16(g, a), _mm256_mullo_epi16(dg, ia)));
      b = Div255x8(_mm256_add_epi32(kGrey ? sa : _mm256_mullo_epi16(b, a), _mm256_mullo_epi16(db, ia)));
    }
    __m256i out =
        _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, 16), _mm256_slli_epi32(g, 8)), b);
    __m256i pass = _mm256_castps_si256(passf);
    _mm256_storeu_si256((__m256i*)(colour + px), _mm256_blendv_epi8(dst, out, pass));
    _mm256_storeu_ps(depth + px, _mm256_blendv_ps(old, key, passf));
  };
  WalkGroupsOfEight(t, target, y0, y1, NoChunk, setRow, group);
}

}  // namespace

void RasterGouraudAvx2(const BoardTri& t, const BoardTarget& target, int y0, int y1) {
  bool opaque = t.fast == kFastGouraudOpaque;
  if (t.flat) {
    if (t.flatAlpha == 255)
      RasterFlatAvx2<true>(t, target, y0, y1);
    else
      RasterFlatAvx2<false>(t, target, y0, y1);
  } else if (t.grey) {
    if (opaque)
      RasterShadedAvx2<true, true>(t, target, y0, y1);
    else
      RasterShadedAvx2<false, true>(t, target, y0, y1);
  } else {
    if (opaque)
      RasterShadedAvx2<true, false>(t, target, y0, y1);
    else
      RasterShadedAvx2<false, false>(t, target, y0, y1);
  }
}

// The buffers are only 16-byte aligned: one store at the start, aligned
// stores from the next 32-byte boundary (no store splits a cache line), and
// one ending at the last word. The overlaps write the same words again.
void FillBoardAvx2(void* p, size_t n, uint32_t value) {
  char* out = (char*)p;
  if (n < 8) {
    for (size_t i = 0; i < n; i++) std::memcpy(out + 4 * i, &value, 4);
    return;
  }
  const __m256i v = _mm256_set1_epi32((int)value);
  char* end = out + 4 * n;
  _mm256_storeu_si256((__m256i*)out, v);
  char* q = (char*)(((uintptr_t)out + 32) & ~(uintptr_t)31);
  for (; q + 128 <= end; q += 128) {
    _mm256_store_si256((__m256i*)q, v);
    _mm256_store_si256((__m256i*)(q + 32), v);
    _mm256_store_si256((__m256i*)(q + 64), v);
    _mm256_store_si256((__m256i*)(q + 96), v);
  }
  for (; q + 32 <= end; q += 32) _mm256_store_si256((__m256i*)q, v);
  if (q < end) _mm256_storeu_si256((__m256i*)(end - 32), v);
}
