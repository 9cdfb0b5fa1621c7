// Exact sums and products of doubles in plain arithmetic (no fused
// multiply-add), so that every build computes them to the same bits: a
// value and its rounding error, or a product split into two doubles.
#pragma once

#include <cfloat>

// A target that keeps excess precision (x87) would round otherwise.
static_assert(FLT_EVAL_METHOD == 0, "mathlib needs each operation rounded to its own type");

namespace qrt_trig {

struct Pair {
  double hi, lo;
};

// a + b with its rounding error, for |a| >= |b| (or a == 0).
inline Pair QuickSum(double a, double b) {
  const double s = a + b;
  return {s, b - (s - a)};
}

// a + b with its rounding error, in any order of size.
inline Pair Sum(double a, double b) {
  const double s = a + b;
  const double bb = s - a;
  return {s, (a - (s - bb)) + (b - bb)};
}

// The upper 26 bits of a and the rest, each exact in half a double.
inline Pair Split(double a) {
  const double c = 134217729.0 * a;  // 2^27 + 1
  const double hi = c - (c - a);
  return {hi, a - hi};
}

// a * b exactly, as a rounded product and its error (no overflow assumed).
inline Pair Product(double a, double b) {
  const Pair x = Split(a), y = Split(b);
  const double p = a * b;
  return {p, ((x.hi * y.hi - p) + x.hi * y.lo + x.lo * y.hi) + x.lo * y.lo};
}

// Horner's rule over coefficients c[0] + c[1] z + ... + c[N-1] z^(N-1).
template <int N>
inline double Polynomial(const double (&c)[N], double z) {
  double p = c[N - 1];
  for (int i = N - 2; i >= 0; i--) p = p * z + c[i];
  return p;
}

}  // namespace qrt_trig
