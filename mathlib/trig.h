// The sine, cosine, arc sine and arc tangent the game computes with. Each
// C library rounds these differently in the last bits, and the game's
// state and pictures depend on them, so every build (Linux, the browser,
// Windows) computes them with the code of this folder: plain arithmetic,
// each operation rounded on its own (the room is built without
// multiply-add contraction or fast-math), so a demo replays to the same
// bits everywhere.
//
// Square roots are not here: IEEE 754 rounds them correctly, and every
// target computes them with one instruction (sqrtsd, sqrtss, f64.sqrt,
// f32.sqrt), so std::sqrt and sqrtf give the same bits everywhere.
#pragma once

namespace qrt {
// Within one unit in the last place for every double; NaN for NaN and the
// infinities (and for asin outside [-1, 1]).
double sin(double x);
double cos(double x);
double asin(double x);
// The float arc tangent: see atan.cpp for why it is evaluated in float.
float atan(float x);
}  // namespace qrt
