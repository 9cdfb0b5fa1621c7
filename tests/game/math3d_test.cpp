// The matrix library: rotations, products and the reduced point products.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/math3d.h"
#include "tests/game/vertex_fixture.h"

namespace {

// The float nearest to a quarter turn is not exact, so its cosine comes out near -4e-8 instead of
// 0.
constexpr float kHalfPi = 1.5707963267948966f;

// Leaves out x, y and z, which the callers judge themselves. Equality is exact because these
// fields must be copied, not computed.
void ExpectSameExtras(const GrVertex& got, const GrVertex& want) {
  EXPECT_EQ(got.r, want.r);
  EXPECT_EQ(got.g, want.g);
  EXPECT_EQ(got.b, want.b);
  EXPECT_EQ(got.ooz, want.ooz);
  EXPECT_EQ(got.a, want.a);
  EXPECT_EQ(got.oow, want.oow);
  EXPECT_EQ(0, std::memcmp(got.tmuvtx, want.tmuvtx, sizeof want.tmuvtx));
}

// The tolerance absorbs the tiny cosine left by kHalfPi; exact comparison would fail on the axes
// that should be 0.
void ExpectPoint(const GrVertex& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

typedef void (*RotationBuilder)(Matrix, float);

TEST(Math3d, RotationsByZeroAreTheIdentity) {
  Matrix ident;
  MatMakeIdent(ident);
  for (RotationBuilder make : {MatMakeXRot, MatMakeYRot, MatMakeZRot}) {
    Matrix m;
    // The fill makes each float about 3.4e38, so an element left unwritten cannot pass for 0 or 1.
    std::memset(m, 0x7f, sizeof m);  // every element must be overwritten
    make(m, 0.0f);
    // A negated zero sine gives -0.0, which still compares equal to 0.0 here; a memcmp would
    // reject it.
    for (int i = 0; i < 4; i++)
      for (int j = 0; j < 4; j++) EXPECT_EQ(m[i][j], ident[i][j]) << i << "," << j;
  }
}

TEST(Math3d, IdentityHasOnesOnTheDiagonalOnly) {
  Matrix m;
  std::memset(m, 0x7f, sizeof m);
  MatMakeIdent(m);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_EQ(m[i][j], i == j ? 1.0f : 0.0f) << i << "," << j;
}

// Points are row vectors, so each axis lands on the matching matrix row: under MatMakeYRot, x goes
// to (cos, 0, -sin), here (0, 0, -1).
TEST(Math3d, QuarterTurnsMoveTheAxes) {
  struct Case {
    RotationBuilder make;
    float in[3], out[3];
  } cases[] = {
      {MatMakeYRot, {1, 0, 0}, {0, 0, -1}},
      {MatMakeYRot, {0, 0, 1}, {1, 0, 0}},
      {MatMakeYRot, {0, 1, 0}, {0, 1, 0}},
      {MatMakeXRot, {0, 1, 0}, {0, 0, 1}},
      {MatMakeXRot, {0, 0, 1}, {0, -1, 0}},
      {MatMakeXRot, {1, 0, 0}, {1, 0, 0}},
      {MatMakeZRot, {1, 0, 0}, {0, 1, 0}},
      {MatMakeZRot, {0, 1, 0}, {-1, 0, 0}},
  };
  for (const Case& c : cases) {
    Matrix m;
    c.make(m, kHalfPi);
    GrVertex v = MakePoint(c.in[0], c.in[1], c.in[2]);
    // Source and destination are the same vertex, so the product must not read a coordinate it has
    // already overwritten.
    PointMatMult(&v, &v, m);
    ExpectPoint(v, c.out[0], c.out[1], c.out[2]);
  }
}

// The comparison is exact, so single-precision sine or cosine could fail by a last bit.
TEST(Math3d, SineAndCosineAreDoublesRoundedToFloat) {
  const float angle = 0.7f;
  Matrix m;
  MatMakeXRot(m, angle);
  EXPECT_EQ(m[1][1], static_cast<float>(std::cos(static_cast<double>(angle))));
  EXPECT_EQ(m[1][2], static_cast<float>(std::sin(static_cast<double>(angle))));
  EXPECT_EQ(m[2][1], -m[1][2]);
  MatMakeYRot(m, angle);
  EXPECT_EQ(m[0][2], -static_cast<float>(std::sin(static_cast<double>(angle))));
  EXPECT_EQ(m[2][0], static_cast<float>(std::sin(static_cast<double>(angle))));
}

TEST(Math3d, RowThreeTranslatesAndColumnThreeIsIgnored) {
  Matrix m;
  MatMakeZRot(m, kHalfPi);
  m[3][0] = 5;
  m[3][1] = 6;
  m[3][2] = 7;
  for (int r = 0; r < 4; r++) m[r][3] = 99;
  // Row 0 turns (1, 0, 0) into (0, 1, 0), and row 3 adds (5, 6, 7), giving (5, 7, 7).
  GrVertex v = MakePoint(1, 0, 0);
  PointMatMult(&v, &v, m);
  ExpectPoint(v, 5, 7, 7);
}

TEST(Math3d, ReducedProductsKeepTheSkippedCoordinateAndEveryOtherField) {
  Matrix m;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) m[i][j] = 1.0f + i * 4 + j;  // no special structure
  // The full product is (75, 86, 97), so a skipped coordinate that was computed anyway would
  // differ from the 2 or 3 it must keep.
  const GrVertex in = MakeTaggedPoint(2, 3, 5);
  GrVertex full;
  PointMatMult(&full, &in, m);

  GrVertex xz = in;
  PointMatMultxz(&xz, &xz, m);
  EXPECT_EQ(xz.x, full.x);
  EXPECT_EQ(xz.y, in.y);
  EXPECT_EQ(xz.z, full.z);
  ExpectSameExtras(xz, in);

  // Starts uninitialised, unlike the in-place call above, so x and the extra fields can only match
  // if the product copies them.
  GrVertex yz;
  PointMatMultyz(&yz, &in, m);
  EXPECT_EQ(yz.x, in.x);
  EXPECT_EQ(yz.y, full.y);
  EXPECT_EQ(yz.z, full.z);
  ExpectSameExtras(yz, in);
  ExpectSameExtras(full, in);
}

TEST(Math3d, ProductInPlaceEqualsProductIntoAThirdMatrix) {
  Matrix m, n, separate;
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) {
      m[i][j] = 0.5f * i - j;
      n[i][j] = 1.0f + i + 2.0f * j;
    }
  MatMultMat(m, n, separate);
  // Row 1 of m times column 2 of n is -31; the reversed product would give -20, so this fixes the
  // operand order.
  EXPECT_FLOAT_EQ(separate[1][2], 0.5f * 5 - 0.5f * 6 - 1.5f * 7 - 2.5f * 8);

  Matrix into_m, into_n;
  std::memcpy(into_m, m, sizeof m);
  std::memcpy(into_n, n, sizeof n);
  // Either operand may also be the destination, so both aliasings are tried.
  MatMultMat(into_m, n, into_m);
  MatMultMat(m, into_n, into_n);
  EXPECT_EQ(0, std::memcmp(into_m, separate, sizeof separate));
  EXPECT_EQ(0, std::memcmp(into_n, separate, sizeof separate));
}

TEST(Math3d, TwoRotationsMultiplyToTheirSum) {
  Matrix a, b, product, sum;
  MatMakeYRot(a, 0.3f);
  MatMakeYRot(b, 0.5f);
  MatMultMat(a, b, product);
  MatMakeYRot(sum, 0.8f);
  for (int i = 0; i < 4; i++)
    for (int j = 0; j < 4; j++) EXPECT_NEAR(product[i][j], sum[i][j], 1e-6f);
}

#if defined(__x86_64__) || defined(__i386__)
TEST(Math3d, SetIntelPrecisionLoadsControlWord007F) {
  unsigned short saved = 0, word = 0;
  __asm__ __volatile__("fnstcw %0" : "=m"(saved));
  SetIntelPrecision();
  __asm__ __volatile__("fnstcw %0" : "=m"(word));
  // The control word is restored before the check, so the rest of the test program keeps its own
  // x87 settings.
  __asm__ __volatile__("fldcw %0" : : "m"(saved));
  EXPECT_EQ(word, 0x007F);
}
#endif

}  // namespace
