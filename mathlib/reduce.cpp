// The careful reduction of reduce.h: right for every finite angle.
#include "mathlib/reduce.h"

#include <bit>
#include <cstdint>
#include <cstring>

namespace qrt_trig {
namespace {

double FromBits(uint64_t u) {
  double d;
  std::memcpy(&d, &u, sizeof d);
  return d;
}

// 2^e for the exponents of normal doubles.
double PowerOfTwo(int e) { return FromBits(static_cast<uint64_t>(e + 1023) << 52); }

// |x| below 2^20: q = x 2/pi rounded, then x - q pi/2 with pi/2 in four
// pieces (Cody and Waite's way), r to some 2^-130. The first three
// products are exact and the first difference too (q pi/2 is within a
// factor of two of x).
Reduced ReduceSmall(double x) {
  const double shifter = 0x1.8p52;  // adding it rounds to a whole number
  const double q = (x * kTwoOverPi + shifter) - shifter;
  const double a = x - q * kHalfPi1;
  Pair s = Sum(a, -q * kHalfPi2);
  const Pair t = Sum(s.hi, -q * kHalfPi3);
  const double tail = (s.lo + t.lo) - q * kHalfPi4;
  s = QuickSum(t.hi, tail);
  return {static_cast<int>(static_cast<int64_t>(q) & 3), s.hi, s.lo};
}

// |x| from 2^20 up (Payne and Hanek's way): x = m 2^e with m a 53-bit whole
// number; only the bits of 2/pi from weight 2^-(e-1) on matter for x 2/pi
// modulo 4, and 192 of them give the fraction to 2^-137, with at least 128
// bits of it significant.
Reduced ReduceLarge(double x) {
  uint64_t u;
  std::memcpy(&u, &x, sizeof u);
  const int e = static_cast<int>((u >> 52) & 0x7ff) - 1075;  // e >= -32 here
  const uint64_t m = (u & 0xfffffffffffffull) | (1ull << 52);

  // The 192 bits of the string from p = e + 62 (weight 2^-(e-1) of 2/pi),
  // as six words, the least significant first.
  const int p = e + 62;
  const int word = p / 32, shift = p % 32;
  uint32_t g[6];
  for (int i = 0; i < 6; i++) {
    const uint64_t pair = (static_cast<uint64_t>(kTwoOverPiBits[word + i]) << 32) |
                          kTwoOverPiBits[word + i + 1];
    g[5 - i] = static_cast<uint32_t>(pair >> (32 - shift));
  }

  // m * g modulo 2^192: x 2/pi modulo 4, with 190 bits after the point.
  uint32_t f[6] = {};
  const uint64_t half[2] = {m & 0xffffffffu, m >> 32};
  for (int j = 0; j < 2; j++) {
    uint64_t carry = 0;
    for (int i = 0; i + j < 6; i++) {
      const uint64_t t = half[j] * g[i] + f[i + j] + carry;  // below 2^64
      f[i + j] = static_cast<uint32_t>(t);
      carry = t >> 32;
    }
  }

  int q = static_cast<int>(f[5] >> 30);
  f[5] &= 0x3fffffffu;
  // A fraction of a half or more belongs to the next quadrant: take 1 - f.
  const bool negative = (f[5] >> 29) != 0;
  if (negative) {
    q = (q + 1) & 3;
    uint64_t borrow = 0;
    for (int i = 0; i < 6; i++) {
      const uint64_t d = (i == 5 ? (1ull << 30) : 0) - static_cast<uint64_t>(f[i]) - borrow;
      f[i] = static_cast<uint32_t>(d);
      borrow = (d >> 32) != 0 ? 1 : 0;
    }
  }

  // Normalise the fraction, (w2 w1 w0) 2^-190 below 1/2, and take its
  // top 106 bits. For doubles it is above 2^-64: w2 is not zero, but the
  // shift by a word keeps the arithmetic right whatever the table.
  uint64_t w2 = (static_cast<uint64_t>(f[5]) << 32) | f[4];
  uint64_t w1 = (static_cast<uint64_t>(f[3]) << 32) | f[2];
  uint64_t w0 = (static_cast<uint64_t>(f[1]) << 32) | f[0];
  int zeros = 0;  // how far (w2 w1 w0) has been shifted left
  for (int k = 0; k < 2 && w2 == 0; k++) {
    w2 = w1;
    w1 = w0;
    w0 = 0;
    zeros += 64;
  }
  const int z = std::countl_zero(w2);
  if (z > 0 && z < 64) {
    w2 = (w2 << z) | (w1 >> (64 - z));
    w1 = (w1 << z) | (w0 >> (64 - z));
  }
  zeros += z;
  const double hi = static_cast<double>(w2 >> 11) * PowerOfTwo(-51 - zeros);
  const double lo =
      static_cast<double>(((w2 & 0x7ff) << 42) | (w1 >> 22)) * PowerOfTwo(-104 - zeros);

  // r = f pi/2, f = hi + lo.
  const Pair r0 = Product(hi, kHalfPiHi);
  const Pair r = QuickSum(r0.hi, r0.lo + (hi * kHalfPiLo + lo * kHalfPiHi));
  if (negative) return {q, -r.hi, -r.lo};
  return {q, r.hi, r.lo};
}

}  // namespace

Reduced ReduceHalfPiCarefully(double x) {
  const bool negative = x < 0;
  const double a = negative ? -x : x;
  Reduced r = a < kQuickReduction ? ReduceSmall(a) : ReduceLarge(a);
  if (negative) r = {(4 - r.quadrant) & 3, -r.hi, -r.lo};
  return r;
}

}  // namespace qrt_trig
