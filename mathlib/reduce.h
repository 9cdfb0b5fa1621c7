// The reduction of an angle to the quarter turn around zero (reduce.cpp).
#pragma once

namespace qrt_trig {

// x = quadrant pi/2 + hi + lo (modulo 2 pi), |hi + lo| about pi/4 at most.
struct Reduced {
  int quadrant;  // 0 to 3
  double hi, lo;
};

// For every finite x; NaN or infinite x is the caller's to turn away.
Reduced ReduceHalfPi(double x);

}  // namespace qrt_trig
