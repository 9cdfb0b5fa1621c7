// The sine, cosine, arc sine and arc tangent the game computes with. Each
// C library rounds these differently in the last bits, and the game's
// state and pictures depend on them, so every build (Linux, the browser,
// Windows) compiles the same sources of this folder and calls them by
// these names: a demo replays to the same bits everywhere.
//
// Square roots are not here: IEEE 754 rounds them correctly, and every
// target computes them with one instruction (sqrtsd, sqrtss, f64.sqrt,
// f32.sqrt), so std::sqrt and sqrtf give the same bits everywhere.
#pragma once

extern "C" {
double qrt_sin(double x);
double qrt_cos(double x);
double qrt_asin(double x);
float qrt_atanf(float x);
}

namespace qrt {
inline double sin(double x) { return qrt_sin(x); }
inline double cos(double x) { return qrt_cos(x); }
inline double asin(double x) { return qrt_asin(x); }
inline float atan(float x) { return qrt_atanf(x); }
}  // namespace qrt
