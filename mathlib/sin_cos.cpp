// Sine and cosine: the angle reduced to r in [-pi/4, pi/4] and its
// quadrant (reduce.h), then one of two polynomials in r^2 whose
// coefficients tools/make-trig-constants fits.
#include "mathlib/exact.h"
#include "mathlib/reduce.h"
#include "mathlib/trig.h"
#include "mathlib/trig_constants.h"

namespace qrt_trig {
namespace {

constexpr double kQuarterPi = 0x1.921fb54442d18p-1;  // rounded down from pi/4
constexpr double kLargest = 0x1.fffffffffffffp+1023;

// sin(hi + lo) = hi + (hi z S(z) + lo cos hi), |lo| below half an ulp of hi.
double SinKernel(double hi, double lo) {
  const double z = hi * hi;
  return hi + (hi * z * Polynomial(kSin, z) + lo * (1 - 0.5 * z));
}

// cos(hi + lo) = 1 - r^2/2 + r^4 C(r^2), with 1 - hi^2/2 carried exactly to
// the last step: it alone comes near a whole unit of the result.
double CosKernel(double hi, double lo) {
  const Pair z = Product(hi, hi);
  const double half = 0.5 * z.hi;
  const double w = 1 - half;
  const double rest = ((1 - w) - half) - (0.5 * z.lo + hi * lo);
  return w + (rest + z.hi * z.hi * Polynomial(kCos, z.hi));
}

// sin x for x = q pi/2 + (hi + lo), q the quadrant: cos x is the sine of
// the next quadrant.
double SinOfQuadrant(int quadrant, double hi, double lo) {
  switch (quadrant & 3) {
    case 0: return SinKernel(hi, lo);
    case 1: return CosKernel(hi, lo);
    case 2: return -SinKernel(hi, lo);
    default: return -CosKernel(hi, lo);
  }
}

}  // namespace
}  // namespace qrt_trig

namespace qrt {

using namespace qrt_trig;

double sin(double x) {
  const double a = x < 0 ? -x : x;
  if (a <= kQuarterPi) {
    if (a < 0x1p-26) return x;  // x^3/6 is below half an ulp of x
    return SinKernel(x, 0);
  }
  if (!(a <= kLargest)) return x - x;  // NaN for NaN and the infinities
  const Reduced r = ReduceHalfPi(x);
  return SinOfQuadrant(r.quadrant, r.hi, r.lo);
}

double cos(double x) {
  const double a = x < 0 ? -x : x;
  if (a <= kQuarterPi) {
    if (a < 0x1p-27) return 1;  // x^2/2 is below half an ulp of 1
    return CosKernel(x, 0);
  }
  if (!(a <= kLargest)) return x - x;
  const Reduced r = ReduceHalfPi(x);
  return SinOfQuadrant(r.quadrant + 1, r.hi, r.lo);
}

}  // namespace qrt
