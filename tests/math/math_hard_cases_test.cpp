// The hard arguments of each function against the system's libm, within
// one ulp: zeros, the extremes of float and double, multiples of pi/2 and
// their neighbours (where the reduction cancels most), the doubles nearest
// to a multiple of pi/2, the ends of asin's domain and the points where its
// method changes, and what has no value (NaN, never a crash).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <iterator>
#include <limits>
#include <vector>

#include "mathlib/trig.h"
#include "tests/math/sweep/sweep.h"

namespace {

using math_sweep::UlpsApart;

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// The doubles nearest to a multiple of pi/2: below 2^20 (29 pi/2, found by
// trying every multiple in exact arithmetic), with a multiple above 2^18,
// two where the reduced angle is hardest to carry, and two from 2^20 up.
constexpr double kNearHalfPiMultiples[] = {
    0x1.6c6cbc45dc8dep+5,  0x1.39c6fd67805a7p+19,  0x1.93c05c9ed3cbcp+18,
    0x1.93c05c9ed3cbcp+19, 0x1.6ac5b262ca1ffp+849, 0x1.b9a6a9ccb5c1bp+48};

std::vector<double> SinCosCases() {
  std::vector<double> xs = {0.0,     -0.0,     DBL_TRUE_MIN, DBL_MIN, FLT_TRUE_MIN, FLT_MIN,
                            0x1p-26, 0x1p-27,  0.785398163397448, 0.7853981633974484,
                            1.0,     0x1p20,   0x1p20 - 0x1p-32,  0x1p20 + 0x1p-32,
                            FLT_MAX, DBL_MAX,  1e22, 1e300,
                            0x1.921fb54442d18p+1023, 0x1.5fdbbe9bba775p+1020};
  xs.insert(xs.end(), std::begin(kNearHalfPiMultiples), std::end(kNearHalfPiMultiples));
  for (int k = 1; k <= 64; k++) {  // k pi/2 rounded, and the doubles on either side
    const double m = k * 1.5707963267948966;
    xs.insert(xs.end(), {m, std::nextafter(m, 0.0), std::nextafter(m, kInf)});
  }
  for (int e = 0; e < 1024; e += 7) xs.push_back(std::ldexp(1.0, e) * 1.2345);
  std::vector<double> both;
  for (double x : xs) both.insert(both.end(), {x, -x});
  return both;
}

// Against libm's long double functions: on the nearest case of all
// (2^849 times 1.6ac5b262ca1ff) the double cos of glibc 2.36 is eight ulps
// off, its long double one right.
TEST(MathHardCases, SinAndCosAreWithinOneUlpOfLibm) {
  for (double x : SinCosCases()) {
    SCOPED_TRACE(x);
    const long double lx = x;
    EXPECT_LE(UlpsApart(qrt::sin(x), static_cast<double>(sinl(lx))), 1u);
    EXPECT_LE(UlpsApart(qrt::cos(x), static_cast<double>(cosl(lx))), 1u);
  }
}

// Where x is nearest to a multiple of pi/2 the result is the reduced angle
// itself (or 1 less its square's half): any bit the reduction loses shows,
// so there the result must be the nearest double, not just within an ulp.
TEST(MathHardCases, NearestToAMultipleOfHalfPiTheReductionLosesNoBit) {
  for (double x : kNearHalfPiMultiples) {
    for (double v : {x, -x}) {
      SCOPED_TRACE(v);
      const long double lv = v;
      EXPECT_EQ(qrt::sin(v), static_cast<double>(sinl(lv)));
      EXPECT_EQ(qrt::cos(v), static_cast<double>(cosl(lv)));
    }
  }
}

TEST(MathHardCases, AsinIsWithinOneUlpOfLibmOverItsDomain) {
  std::vector<double> xs = {0.0, -0.0, DBL_TRUE_MIN, DBL_MIN, 0x1p-26, 0x1p-27, 0.5,
                            std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0), 0.7071067811865476,
                            std::nextafter(1.0, 0.0), 1.0, 0.999999, 1e-8};
  for (double x : xs) {
    for (double v : {x, -x}) {
      SCOPED_TRACE(v);
      EXPECT_LE(UlpsApart(qrt::asin(v), std::asin(v)), 1u);
    }
  }
  EXPECT_EQ(qrt::asin(1.0), 1.5707963267948966);
  EXPECT_EQ(qrt::asin(-1.0), -1.5707963267948966);
}

TEST(MathHardCases, AtanIsLibmsOnItsHardArguments) {
  const float xs[] = {0.0f,    -0.0f,   FLT_TRUE_MIN, FLT_MIN, 0x1p-29f, 0.4375f, 0.6875f,
                      1.1875f, 2.4375f, 1.0f,         0x1p25f, FLT_MAX,  1e-20f,  12345.678f};
  for (float x : xs) {
    for (float v : {x, -x}) {
      SCOPED_TRACE(v);
      EXPECT_LE(UlpsApart(qrt::atan(v), std::atan(v)) >> 29, 1u);
    }
  }
}

TEST(MathHardCases, SignedZerosKeepTheirSign) {
  EXPECT_TRUE(std::signbit(qrt::sin(-0.0)));
  EXPECT_TRUE(std::signbit(qrt::asin(-0.0)));
  EXPECT_TRUE(std::signbit(qrt::atan(-0.0f)));
  EXPECT_EQ(qrt::cos(-0.0), 1.0);
}

TEST(MathHardCases, NoValueGivesNaN) {
  for (double x : {kInf, -kInf, kNaN}) {
    EXPECT_TRUE(std::isnan(qrt::sin(x))) << x;
    EXPECT_TRUE(std::isnan(qrt::cos(x))) << x;
    EXPECT_TRUE(std::isnan(qrt::asin(x))) << x;
  }
  for (double x : {std::nextafter(1.0, 2.0), -2.0, 1e300}) EXPECT_TRUE(std::isnan(qrt::asin(x))) << x;
  EXPECT_TRUE(std::isnan(qrt::atan(std::numeric_limits<float>::quiet_NaN())));
  EXPECT_EQ(qrt::atan(std::numeric_limits<float>::infinity()), std::atan(INFINITY));
  EXPECT_EQ(qrt::atan(-std::numeric_limits<float>::infinity()), std::atan(-INFINITY));
}

// The reduction of huge angles against an exact one: sin(2^e) for the
// exponents where the table of 2/pi is read from every bit offset.
TEST(MathHardCases, HugePowersOfTwoAgreeWithLibmAtEveryExponent) {
  for (int e = 20; e <= 1023; e++) {
    const double x = std::ldexp(1.0, e);
    SCOPED_TRACE(e);
    EXPECT_LE(UlpsApart(qrt::sin(x), std::sin(x)), 1u);
    EXPECT_LE(UlpsApart(qrt::cos(x), std::cos(x)), 1u);
  }
}

}  // namespace
