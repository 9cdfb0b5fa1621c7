// The world-to-screen mapping: eye-relative, yaw, pitch, perspective,
// centring and the snap to a sixteenth of a pixel.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "render/math3d.h"
#include "render/view.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "tests/game/eye_fixture.h"
#include "tests/game/vertex_fixture.h"

namespace {

// On the game's 640 by 480 screen.
void SetEye(float x, float y, float z, float yaw, float pitch) {
  wWidth = 640.0f;
  wHeight = 480.0f;
  wHWidth = 320.0f;
  wHHeight = 240.0f;
  PlaceEye(x, y, z, yaw, pitch);
}

TEST(View, ProjectsTheDocumentedExamples) {
  struct Case {
    float eye[5];    // x, y, z, yaw, pitch
    float world[3];
    float sx, sy, depth;
  } cases[] = {
      {{0, 0, -512, 0, 0}, {0, 0, 0}, 320, 240, 512},
      {{0, 0, -512, 0, 0}, {64, 64, 0}, 448, 368, 512},
      {{400, 0, -40, 90, 0}, {0, 0, -40}, 320, 240, 400},
      {{0, 512, -40, 0, 270}, {0, 0, -40}, 320, 240, 512},
  };
  for (const Case& c : cases) {
    SetEye(c.eye[0], c.eye[1], c.eye[2], c.eye[3], c.eye[4]);
    GrVertex v = MakeTaggedPoint(c.world[0], c.world[1], c.world[2]);
    ProjectVertex(&v);
    EXPECT_EQ(v.x, c.sx) << "eye yaw " << c.eye[3] << " pitch " << c.eye[4];
    EXPECT_EQ(v.y, c.sy);
    EXPECT_NEAR(v.z, c.depth, 1e-3f);
    EXPECT_FLOAT_EQ(v.ooz, 1.0f / c.depth);
    EXPECT_EQ(v.oow, v.ooz);
  }
}

TEST(View, YawNinetyLooksAlongMinusXAndPitch270LooksDown) {
  // Seen from the origin: a point on -x is ahead at yaw 90; a point on +z
  // lies to the right of the screen then, since a larger yaw turns left.
  SetEye(0, 0, 0, 90, 0);
  GrVertex ahead = MakeTaggedPoint(-100, 0, 0);
  TransformToView(&ahead);
  EXPECT_NEAR(ahead.x, 0, 1e-4f);
  EXPECT_NEAR(ahead.z, 100, 1e-4f);
  GrVertex side = MakeTaggedPoint(0, 0, 100);
  TransformToView(&side);
  EXPECT_NEAR(side.x, 100, 1e-4f);

  // Looking down, world +z is at the top of the screen.
  SetEye(0, 0, 0, 0, 270);
  GrVertex below = MakeTaggedPoint(0, -100, 10);
  TransformToView(&below);
  EXPECT_NEAR(below.z, 100, 1e-4f);
  EXPECT_NEAR(below.y, 10, 1e-4f);
}

TEST(View, SnapRoundsToTheNearestSixteenth) {
  // The screen x before the snap is wx * zoom / z + 320; with z = 1024 and
  // zoom 1024 it is wx + 320.
  struct Case {
    float before, after;
  } cases[] = {
      {100.03f, 100.0f},
      {100.04f, 100.0625f},
      {-3.97f, -4.0f},
      {0.03125f, 0.0f},      // a tie goes to the even sixteenth
      {0.09375f, 0.125f},    // and here upwards, to the even one
      {639.99f, 640.0f},
  };
  SetEye(0, 0, 0, 0, 0);
  for (const Case& c : cases) {
    GrVertex v = MakeTaggedPoint(0, 0, 1024);
    TransformToView(&v);
    v.x = c.before - 320.0f;
    v.y = c.before - 240.0f;
    ProjectToScreen(&v);
    const float expected_x = c.after;
    EXPECT_EQ(v.x, expected_x) << c.before;
    EXPECT_EQ(std::fmod(v.x * 16.0f, 1.0f), 0.0f);
    EXPECT_EQ(std::fmod(v.y * 16.0f, 1.0f), 0.0f);
  }
}

TEST(View, EachStepTouchesOnlyItsFields) {
  SetEye(10, 20, -300, 30, 10);
  GrVertex v = MakeTaggedPoint(50, 60, 70);
  const GrVertex before = v;
  TransformToView(&v);
  EXPECT_EQ(v.ooz, before.ooz);
  EXPECT_EQ(v.oow, before.oow);
  EXPECT_EQ(v.r, before.r);
  EXPECT_EQ(v.g, before.g);
  EXPECT_EQ(v.b, before.b);
  EXPECT_EQ(v.a, before.a);
  EXPECT_EQ(0, std::memcmp(v.tmuvtx, before.tmuvtx, sizeof v.tmuvtx));

  const float depth = v.z;
  ProjectToScreen(&v);
  EXPECT_EQ(v.z, depth);
  EXPECT_EQ(v.r, before.r);
  EXPECT_EQ(v.a, before.a);
  EXPECT_EQ(0, std::memcmp(v.tmuvtx, before.tmuvtx, sizeof v.tmuvtx));
}

TEST(View, PointsAtOrBehindTheEyeAreDividedWithoutTrapping) {
  SetEye(0, 0, 0, 0, 0);
  GrVertex at_eye = MakeTaggedPoint(5, 5, 0);
  ProjectVertex(&at_eye);
  EXPECT_TRUE(std::isinf(at_eye.ooz));
  EXPECT_EQ(at_eye.z, 0.0f);

  // Behind the eye the point is mirrored through the screen centre.
  GrVertex behind = MakeTaggedPoint(64, 64, -512);
  ProjectVertex(&behind);
  EXPECT_EQ(behind.x, 320.0f - 128.0f);
  EXPECT_EQ(behind.y, 240.0f - 128.0f);
  EXPECT_LT(behind.z, 0.0f);
}

}  // namespace
