// The reduction of an angle to the quarter turn around zero: x = q pi/2 + r
// (modulo 2 pi) with |r| about pi/4 at most, r as a pair of doubles
// accurate far beyond one double. The double nearest to a multiple of pi/2
// is some 2^-61 from it, so r must carry well over 120 bits of x - q pi/2
// to give its own 53.
#pragma once

#include <cstdint>

#include "mathlib/exact.h"
#include "mathlib/trig_constants.h"

namespace qrt_trig {

struct Reduced {
  int quadrant;  // q modulo 4: 0 to 3
  double hi, lo;
};

// For every finite x (reduce.cpp); NaN or infinite x is the caller's to
// turn away.
Reduced ReduceHalfPiCarefully(double x);

// Up to here q stays below 2^20, so q times a 33-bit piece of pi/2 is exact.
constexpr double kQuickReduction = 0x1p20;

// The quick way, for the angles the game turns through: q = x 2/pi
// rounded, x - q pi/2 with the two 33-bit pieces of pi/2 exactly and the
// rest rounded (an error near 2^-100), right to 2^-60 of r while r is above
// 2^-40; x that near a multiple of pi/2, or beyond 2^20, goes the careful
// way.
inline Reduced ReduceHalfPi(double x) {
  if (x < kQuickReduction && x > -kQuickReduction) {
    const double shifter = 0x1.8p52;  // adding it rounds to a whole number
    const double q = (x * kTwoOverPi + shifter) - shifter;
    const Pair s = Sum(x - q * kHalfPi1, -q * kHalfPi2);  // the first difference is exact
    if (s.hi >= 0x1p-40 || s.hi <= -0x1p-40) {
      const Pair r = QuickSum(s.hi, s.lo - q * kHalfPiAfterTwo);
      return {static_cast<int>(static_cast<int64_t>(q) & 3), r.hi, r.lo};
    }
  }
  return ReduceHalfPiCarefully(x);
}

}  // namespace qrt_trig
