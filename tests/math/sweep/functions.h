// The functions the sweeps compare: ours (mathlib/) and the system's libm,
// with one signature for all four (the arc tangent's float argument and
// result carried in a double, exactly).
#pragma once

#include <cmath>

#include "mathlib/trig.h"

namespace math_sweep {

struct Ours {
  static double sin(double x) { return qrt::sin(x); }
  static double cos(double x) { return qrt::cos(x); }
  static double asin(double x) { return qrt::asin(x); }
  static double atan(double x) { return qrt::atan(static_cast<float>(x)); }
};

struct SystemLibm {
  static double sin(double x) { return std::sin(x); }
  static double cos(double x) { return std::cos(x); }
  static double asin(double x) { return std::asin(x); }
  static double atan(double x) { return std::atan(static_cast<float>(x)); }
};

}  // namespace math_sweep
