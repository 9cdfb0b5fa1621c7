// The float arc tangent.
//
// kept: evaluated in float, step by step as the game has always computed
// it. It is within one ulp but not always the nearest float (about one
// positive float in 200 rounds the other way), and the game turns its
// camera by it: a heading one ulp apart is another picture, so stored demos
// replay only with these very roundings: every operation below, and its
// order, is part of the result. The arc tangents of the reduction points
// are made by tools/make-trig-constants; the polynomial's float
// coefficients are the published ones the game has always used (no fit of
// ours gives these bits).
#include "mathlib/trig.h"
#include "mathlib/trig_constants.h"

namespace qrt {
namespace {

using qrt_trig::kAtanHi;
using qrt_trig::kAtanLo;

// atan t = t - t (z (a0 + a2 w + ...) + w (a1 + a3 w + ...)), z = t^2,
// w = z^2: the odd and even halves of the series in z apart.
constexpr float kOdd[6] = {0x1.555556p-2f, 0x1.24924ap-3f, 0x1.745cdcp-4f,
                           0x1.10d66ap-4f, 0x1.97b4b2p-5f, 0x1.0ad3aep-6f};
constexpr float kEven[5] = {-0x1.99999ap-3f, -0x1.c71c7p-4f, -0x1.3b0f2ap-4f,
                            -0x1.dde2d6p-5f, -0x1.2b4442p-5f};

float Series(float t) {
  const float z = t * t;
  const float w = z * z;
  float odd = kOdd[5], even = kEven[4];
  for (int i = 4; i >= 0; i--) odd = kOdd[i] + w * odd;
  for (int i = 3; i >= 0; i--) even = kEven[i] + w * even;
  return z * odd + w * even;
}

}  // namespace

float atan(float x) {
  const float a = x < 0 ? -x : x;
  if (!(a < 0x1p25f)) {
    if (a != a) return x + x;  // NaN
    const float y = kAtanHi[3] + kAtanLo[3];
    return x < 0 ? -y : y;
  }
  if (a < 0.4375f) {
    if (a < 0x1p-29f) return x;
    return x - x * Series(x);
  }
  // atan x = atan c + atan((x - c) / (1 + c x)) about the points c = 1/2,
  // 1, 3/2 and infinity (there the argument is -1/x).
  int point;
  float t;
  if (a < 0.6875f) {
    point = 0;
    t = (2.0f * a - 1.0f) / (2.0f + a);
  } else if (a < 1.1875f) {
    point = 1;
    t = (a - 1.0f) / (a + 1.0f);
  } else if (a < 2.4375f) {
    point = 2;
    t = (a - 1.5f) / (1.0f + 1.5f * a);
  } else {
    point = 3;
    t = -1.0f / a;
  }
  const float y = kAtanHi[point] - ((t * Series(t) - kAtanLo[point]) - t);
  return x < 0 ? -y : y;
}

}  // namespace qrt
