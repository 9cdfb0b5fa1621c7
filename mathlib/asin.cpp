// The arc sine: a polynomial in x^2 up to |x| = 1/2, and beyond it
// asin x = pi/2 - 2 asin(sqrt((1 - x)/2)), whose argument is again below
// 1/2. The square root is carried as a pair of doubles, or its rounding
// alone would cost more than an ulp of the result near |x| = 1/2.
#include <cmath>

#include "mathlib/exact.h"
#include "mathlib/trig.h"
#include "mathlib/trig_constants.h"

namespace qrt {

using namespace qrt_trig;

double asin(double x) {
  const double a = x < 0 ? -x : x;
  if (a <= 0.5) {
    if (a < 0x1p-26) return x;  // x^3/6 is below half an ulp of x
    const double z = x * x;
    return x + x * z * Polynomial(kAsin, z);
  }
  if (!(a <= 1)) return (x - x) / (x - x);  // NaN beyond +-1 and for NaN
  const double z = (1 - a) * 0.5;  // exact: 1 - a by Sterbenz's lemma
  const double s = std::sqrt(z);
  const Pair ss = Product(s, s);
  const double s_lo = s > 0 ? ((z - ss.hi) - ss.lo) / (s + s) : 0;  // sqrt(z) = s + s_lo
  const Pair head = Sum(kHalfPiHi, -2 * s);
  const double tail = head.lo + (kHalfPiLo - 2 * (s_lo + s * z * Polynomial(kAsin, z)));
  const double y = head.hi + tail;
  return x < 0 ? -y : y;
}

}  // namespace qrt
