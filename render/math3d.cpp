// The renderer's small matrix library: rotations about the three axes, the
// identity, matrix and point products. Points are row vectors; a
// translation sits in row 3 and column 3 is never read.
#include "render/math3d.h"

#include <cstring>

#include "mathlib/trig.h"

// Every builder overwrites all sixteen elements. The sine and cosine are
// taken in double precision from the float angle and stored as float.
static void MakeRotation(Matrix m, float radians, int a, int b) {
  const float c = static_cast<float>(qrt::cos(static_cast<double>(radians)));
  const float s = static_cast<float>(qrt::sin(static_cast<double>(radians)));
  MatMakeIdent(m);
  m[a][a] = c;
  m[a][b] = s;
  m[b][a] = -s;
  m[b][b] = c;
}

void MatMakeXRot(Matrix m, float radians) { MakeRotation(m, radians, 1, 2); }

// About y the sine sits the other way round: row 0 holds -s, row 2 holds s.
void MatMakeYRot(Matrix m, float radians) { MakeRotation(m, radians, 2, 0); }

void MatMakeZRot(Matrix m, float radians) { MakeRotation(m, radians, 0, 1); }

void MatMakeIdent(Matrix m) {
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) m[i][j] = (i == j) ? 1.0f : 0.0f;
}

// The product is finished in a temporary first, so result may be m or n.
void MatMultMat(Matrix m, Matrix n, Matrix result) {
  Matrix product;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      product[i][j] = 0.0f;
      for (int k = 0; k < 4; k++) product[i][j] += m[i][k] * n[k][j];
    }
  std::memcpy(result, product, sizeof(Matrix));
}

static float RowTimesColumn(const GrVertex* v, Matrix m, int col) {
  return v->x * m[0][col] + v->y * m[1][col] + v->z * m[2][col] + m[3][col];
}

// Each product works on a copy of the whole input so that result may be v
// and every field but the computed coordinates passes through unchanged.
void PointMatMult(GrVertex* result, const GrVertex* v, Matrix m) {
  GrVertex out = *v;
  out.x = RowTimesColumn(v, m, 0);
  out.y = RowTimesColumn(v, m, 1);
  out.z = RowTimesColumn(v, m, 2);
  *result = out;
}

// For a rotation about y, whose y output equals its input.
void PointMatMultxz(GrVertex* result, const GrVertex* v, Matrix m) {
  GrVertex out = *v;
  out.x = RowTimesColumn(v, m, 0);
  out.z = RowTimesColumn(v, m, 2);
  *result = out;
}

// For a rotation about x, whose x output equals its input.
void PointMatMultyz(GrVertex* result, const GrVertex* v, Matrix m) {
  GrVertex out = *v;
  out.y = RowTimesColumn(v, m, 1);
  out.z = RowTimesColumn(v, m, 2);
  *result = out;
}

// Re-initialises the x87 unit (exceptions masked, round to nearest) and
// clears its precision bits, so that it rounds to single precision: the
// control word becomes 0x007F. Without an x87 unit there is nothing to set.
void SetIntelPrecision(void) {
#if defined(__x86_64__) || defined(__i386__)
  unsigned short word = 0;
  __asm__ __volatile__("fninit\n\tfnstcw %0" : "=m"(word));
  word &= static_cast<unsigned short>(~0x0300);
  __asm__ __volatile__("fldcw %0" : : "m"(word));
#endif
}
