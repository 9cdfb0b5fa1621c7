// Vertices for the tests of the point transforms.
#pragma once
#include <cstring>

#include "render/math3d.h"

// A vertex at x, y, z with every other field zero.
inline GrVertex MakePoint(float x, float y, float z) {
  GrVertex v;
  std::memset(&v, 0, sizeof v);
  v.x = x;
  v.y = y;
  v.z = z;
  return v;
}

// A vertex whose every non-coordinate field holds a distinct value, to show
// which fields a step leaves alone.
inline GrVertex MakeTaggedPoint(float x, float y, float z) {
  GrVertex v = MakePoint(x, y, z);
  v.r = 11;
  v.g = 22;
  v.b = 33;
  v.ooz = 0.25f;
  v.a = 128;
  v.oow = 0.5f;
  for (int t = 0; t < GLIDE_NUM_TMU; t++) v.tmuvtx[t] = {1.0f + t, 2.0f + t, 3.0f + t};
  return v;
}
