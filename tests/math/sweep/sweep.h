// The sweeps of the math functions over the values the game gives them,
// each as it casts the result: a digest of the float results, and the
// largest distance of the double results from another implementation (the
// system's libm) in units in the last place. The digests of the earlier
// implementation are recorded in math_sweep_test.cpp; the cross-build tests
// compare this folder's program (math_sweep_main.cpp) with the native one.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <numbers>
#include <string>
#include <vector>

namespace math_sweep {

inline uint32_t Bits(float f) {
  uint32_t u;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

inline int64_t Ordered(double d) {  // doubles in order as whole numbers
  int64_t i;
  std::memcpy(&i, &d, sizeof i);
  return i < 0 ? INT64_MIN - i : i;
}

// How many doubles lie between a and b; 0 for two NaNs, and a NaN against a
// number is as far as can be.
inline uint64_t UlpsApart(double a, double b) {
  if (a != a || b != b) return (a != a && b != b) ? 0 : UINT64_MAX;
  const int64_t x = Ordered(a), y = Ordered(b);
  return x > y ? static_cast<uint64_t>(x) - static_cast<uint64_t>(y)
               : static_cast<uint64_t>(y) - static_cast<uint64_t>(x);
}

struct Result {
  uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a offset basis
  uint64_t count = 0;
  uint64_t differing = 0;    // how many differ from the reference, before the cast
  uint64_t worst_ulps = 0;   // the farthest from it
  double worst_at = 0;       // the argument of the worst
  void Add(float cast) {
    digest = (digest ^ Bits(cast)) * 0x100000001b3ull;
    count++;
  }
  void Compare(double x, uint64_t d) {
    if (d != 0) differing++;
    if (d > worst_ulps) {
      worst_ulps = d;
      worst_at = x;
    }
  }
};

// Every `stride`-th float from 0 up to the float with the bits `last`, and
// its negative.
template <typename Visit>
void ForEachFloat(uint32_t last, uint32_t stride, Visit visit) {
  for (uint64_t u = 0; u <= last; u += stride) {
    float f;
    const uint32_t b = static_cast<uint32_t>(u);
    std::memcpy(&f, &b, sizeof f);
    visit(f);
    visit(-f);
  }
}

constexpr uint32_t kAllFinite = 0x7f7fffffu;
constexpr uint32_t kUpTo65536 = 0x47800000u;  // 2^16 degrees: yaw far past a turn
constexpr uint32_t kUpTo1024 = 0x44800000u;   // 2^10 radians
constexpr uint32_t kUpToOne = 0x3f800000u;

struct Sweep {
  const char* name;
  Result result;
};

// The game's uses (shell/controls.cpp, render/math3d.cpp): the sine and
// cosine of a float angle in degrees times pi/180 and of a float angle in
// radians, cast to float; the arc sine in degrees cast to float; the float
// arc tangent itself. Then every nth float of the whole range. F holds the
// functions under test, R the reference ones; `scale` multiplies the
// strides (a sample for the slow builds).
template <typename F, typename R>
std::vector<Sweep> RunSweeps(uint32_t scale, bool compare) {
  std::vector<Sweep> sweeps;
  auto sweep = [&](const char* name, uint32_t last, uint32_t stride, auto f, auto r, auto arg,
                   auto cast, auto distance) {
    Sweep s{name, {}};
    ForEachFloat(last, stride * scale, [&](float v) {
      const double x = arg(v);
      const double y = f(x);
      s.result.Add(cast(y));
      if (compare) s.result.Compare(x, distance(y, r(x)));
    });
    sweeps.push_back(s);
  };
  auto degrees = [](float v) { return v * std::numbers::pi / 180.0; };  // as the game does
  auto radians = [](float v) { return static_cast<double>(v); };
  auto to_float = [](double y) { return static_cast<float>(y); };
  auto in_doubles = [](double a, double b) { return UlpsApart(a, b); };
  auto in_floats = [](double a, double b) {  // floats as doubles: 2^29 doubles a float ulp
    return UlpsApart(a, b) == UINT64_MAX ? UINT64_MAX : UlpsApart(a, b) >> 29;
  };
  auto asin_degrees = [](double y) { return static_cast<float>(y * 180.0 / std::numbers::pi); };
  sweep("sin of degrees", kUpTo65536, 251, F::sin, R::sin, degrees, to_float, in_doubles);
  sweep("cos of degrees", kUpTo65536, 251, F::cos, R::cos, degrees, to_float, in_doubles);
  sweep("sin of radians", kUpTo1024, 241, F::sin, R::sin, radians, to_float, in_doubles);
  sweep("cos of radians", kUpTo1024, 241, F::cos, R::cos, radians, to_float, in_doubles);
  sweep("asin in degrees", kUpToOne, 113, F::asin, R::asin, radians, asin_degrees, in_doubles);
  sweep("atan", kAllFinite, 509, F::atan, R::atan, radians, to_float, in_floats);
  sweep("sin, whole range", kAllFinite, 4093, F::sin, R::sin, radians, to_float, in_doubles);
  sweep("cos, whole range", kAllFinite, 4093, F::cos, R::cos, radians, to_float, in_doubles);
  sweep("asin, whole range", kAllFinite, 4093, F::asin, R::asin, radians, to_float, in_doubles);
  return sweeps;
}

inline std::string Describe(const std::vector<Sweep>& sweeps) {
  std::string out;
  char line[160];
  for (const Sweep& s : sweeps) {
    std::snprintf(line, sizeof line, "%s: %llu values, digest %016llx\n", s.name,
                  static_cast<unsigned long long>(s.result.count),
                  static_cast<unsigned long long>(s.result.digest));
    out += line;
  }
  return out;
}

}  // namespace math_sweep
