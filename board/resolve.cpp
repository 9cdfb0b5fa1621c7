// The shown picture made from the drawn grid. Without samples a shown
// pixel is its point of the grid (a 16-bit one expanded to 8 bits a channel
// by bit replication). With N by N samples a pixel, each channel is the
// mean of its samples rounded to nearest, (sum + N*N/2) / (N*N), so a pixel
// half covered by a white triangle on black shows 128.
//
// The 16-bit look with samples: the samples are drawn and blended in 8 bits
// a channel, and each shown pixel is dithered to RGB 565 at its own place
// after the mean is taken (resolve, then dither). Dithering each sample
// instead would be averaged away by the mean (with 4 by 4 samples the whole
// 4x4 pattern falls inside one pixel) and would show neither the pattern
// nor the 565 steps; this way the picture keeps both and loses only the
// stair steps of the edges.
#include <emmintrin.h>

#include <cstring>

#include "board/internal.h"

namespace {

// Two shown pixels a step from 2x2 samples each: out[0..1] from samples
// 2x..2x+3 of rows r0 and r1.
inline __m128i MeanOf2x2Pair(const uint32_t* r0, const uint32_t* r1) {
  const __m128i zero = _mm_setzero_si128();
  __m128i a = _mm_loadu_si128((const __m128i*)r0), b = _mm_loadu_si128((const __m128i*)r1);
  __m128i lo = _mm_add_epi16(_mm_unpacklo_epi8(a, zero), _mm_unpacklo_epi8(b, zero));
  __m128i hi = _mm_add_epi16(_mm_unpackhi_epi8(a, zero), _mm_unpackhi_epi8(b, zero));
  __m128i sum = _mm_add_epi16(_mm_unpacklo_epi64(lo, hi), _mm_unpackhi_epi64(lo, hi));
  sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(2)), 2);
  return _mm_packus_epi16(sum, sum);
}

// One shown pixel from n by n samples (n = 3 or 4) starting at `first` in
// rows `pitch` apart. Sums stay below 16 * 255 on 16-bit lanes.
inline uint32_t MeanOfSquare(const uint32_t* first, size_t pitch, int n) {
  const __m128i zero = _mm_setzero_si128();
  // Four samples are loaded a row; of three, the fourth is masked off.
  const __m128i keep = n == 4 ? _mm_set1_epi32(-1) : _mm_setr_epi32(-1, -1, -1, 0);
  __m128i sum = zero;
  for (int r = 0; r < n; r++) {
    __m128i v = _mm_and_si128(_mm_loadu_si128((const __m128i*)(first + r * pitch)), keep);
    sum = _mm_add_epi16(sum, _mm_add_epi16(_mm_unpacklo_epi8(v, zero), _mm_unpackhi_epi8(v, zero)));
  }
  sum = _mm_add_epi16(sum, _mm_srli_si128(sum, 8));
  if (n == 4) {
    sum = _mm_srli_epi16(_mm_add_epi16(sum, _mm_set1_epi16(8)), 4);
  } else {
    // (s + 4) / 9 for s + 4 <= 2299: (y * 7282) >> 16 is y / 9 plus less
    // than 1/9, which never reaches the next whole number.
    sum = _mm_mulhi_epu16(_mm_add_epi16(sum, _mm_set1_epi16(4)), _mm_set1_epi16(7282));
  }
  return (uint32_t)_mm_cvtsi128_si32(_mm_packus_epi16(sum, sum));
}

// Shown pixels x0..x1-1 of grid row yb (0 at the bottom) from samples.
void MeanOfRow(const BoardFrame& f, const uint32_t* buf, int yb, int x0, int x1, uint32_t* out) {
  const int n = f.samples;
  const size_t pitch = (size_t)f.pitch;
  const uint32_t* first = buf + (size_t)yb * n * pitch;
  int x = x0;
  if (n == 2) {
    for (; x + 1 < x1; x += 2)
      _mm_storel_epi64((__m128i*)(out + x), MeanOf2x2Pair(first + 2 * x, first + pitch + 2 * x));
    // The last one alone: its pair's samples lie in the row's padding.
    if (x < x1)
      out[x] = (uint32_t)_mm_cvtsi128_si32(MeanOf2x2Pair(first + 2 * x, first + pitch + 2 * x));
  } else {
    for (; x < x1; x++) out[x] = MeanOfSquare(first + (size_t)n * x, pitch, n);
  }
  if (!f.color16) return;
  for (x = x0; x < x1; x++) {
    uint32_t c = out[x];
    out[x] = Expand565(DitherTo565((c >> 16) & 255, (c >> 8) & 255, c & 255, x, yb));
  }
}

}  // namespace

void ResolveBoardRows(int i, int x0, int x1, int y0, int y1, uint32_t* out, size_t pitch) {
  const BoardFrame& f = g_boardFrame;
  for (int y = y0; y < y1; y++) {
    int yb = f.outHeight - 1 - y;  // the grid's rows run from the bottom
    uint32_t* row = out + (size_t)y * pitch;
    if (f.samples > 1) {
      MeanOfRow(f, f.color32[i].data(), yb, x0, x1, row);
    } else if (f.Drawn16()) {
      const uint16_t* src = f.color16buf[i].data() + (size_t)yb * f.pitch;
      for (int x = x0; x < x1; x++) row[x] = Expand565(src[x]);
    } else {
      const uint32_t* src = f.color32[i].data() + (size_t)yb * f.pitch;
      std::memcpy(row + x0, src + x0, (size_t)(x1 - x0) * sizeof *src);
    }
  }
}
