// The camera and paddle controls, the camera modes and the view rebuild,
// driven through the key table and the mouse deltas as WinMain's frame
// drives them.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <cstring>
#include <initializer_list>

#include "render/view.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "shell/controls.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {

// Fixture for tests that share the program's global state: the key table, the camera, the mouse
// deltas and two bricks. A test sets inputs, calls one handler or a whole control frame, and reads
// the globals back. Nothing is restored afterwards, so each test relies on SetUp, and tests that
// loop over cases call it again by hand. SetUp assigns neither Ball nor the matrices; tests that
// need those fill them in themselves.
class Controls : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memset(keys, 0, sizeof keys);
    Camera = {};
    Camera.zoom = 1024;
    CameraMode = 0;
    // Cosine 1 and sine 0 are the heading of yaw 0, so the stored heading agrees with the zeroed
    // camera without a rebuild.
    HeadCos = 1;
    HeadSin = 0;
    ClearCameraStep();
    GDx = GDy = 0;
    Pause = 0;
    wHWidth = 320;
    wHHeight = 240;
    Paddle = 144;
    Level = 145;
    Bricks[Paddle] = {};
    Bricks[Paddle].z = -128;
    // The paddle reaches 8 to each side of its centre and the arena 64, so the centre can travel
    // to 64 - 8 = 56 in x and y. The paddle test expects exactly that limit.
    Bricks[Paddle].Minx = Bricks[Paddle].Miny = Bricks[Paddle].Minz = -8;
    Bricks[Paddle].Maxx = Bricks[Paddle].Maxy = Bricks[Paddle].Maxz = 8;
    Bricks[Level] = {};
    Bricks[Level].Minx = Bricks[Level].Miny = -64;
    Bricks[Level].Maxx = Bricks[Level].Maxy = 64;
    Bricks[Level].Minz = -192;
    Bricks[Level].Maxz = 192;
  }

  // The camera's part of one frame, in WinMain's order, without the ball.
  static void RunControlFrame() {
    // The rate comes first because the key handlers after it move by it. The step is cleared
    // before the mouse and walk keys set it, and the rebuild comes last, so a turn made in this
    // frame changes the walking direction only in the next.
    ChooseControlRate();
    HandleCameraModeKey();
    HandleHeightPitchKeys();
    ClearCameraStep();
    SteerWithMouse();
    HandleWalkTurnKeys();
    FollowCameraMode();
    RebuildViewIfNeeded();
  }

  // Setting the yaw alone would leave HeadCos and HeadSin at the old heading; the flag makes the
  // rebuild bring them along, and the rebuild then clears the flag.
  static void FaceYaw(float yaw) {
    Camera.yaw = yaw;
    Camera.flag = 1;
    RebuildViewIfNeeded();
  }
};

// Shift wins over Control and M, and Control wins over M. At the plain rate of 8 a frame walks and
// rises 8, turns 8 / 4 = 2 degrees and pitches 8 / 8 = 1.
TEST_F(Controls, RatesFollowTheModifiers) {
  struct Case {
    std::initializer_list<int> held;
    float rate;
  } cases[] = {
      {{}, 8},
      {{'M'}, 128},
      {{VK_CONTROL}, 1},
      {{VK_SHIFT}, 16},
      {{VK_SHIFT, 'M'}, 16},
      {{VK_CONTROL, 'M'}, 1},
      {{VK_SHIFT, VK_CONTROL}, 16},
  };
  for (const Case& c : cases) {
    SetUp();
    for (int key : c.held) keys[key] = 1;
    // The four keys can be held together because each result lands in a different camera field;
    // the turn does not bend the walk, which still uses the heading from before the frame.
    keys[VK_UP] = keys[VK_LEFT] = keys[VK_PRIOR] = keys[VK_HOME] = 1;
    RunControlFrame();
    EXPECT_EQ(speed, c.rate);
    EXPECT_FLOAT_EQ(Camera.z, c.rate) << "Up walks by the rate";
    EXPECT_FLOAT_EQ(Camera.y, c.rate) << "Home rises by the rate";
    EXPECT_FLOAT_EQ(Camera.yaw, c.rate / 4) << "Left turns by a quarter";
    EXPECT_FLOAT_EQ(Camera.pitch, c.rate / 8) << "Page Up pitches by an eighth";
  }
}

TEST_F(Controls, OppositeKeysOfAPair) {
  // Walk, strafe and turn pairs cancel; for height and pitch the first key wins.
  keys[VK_UP] = keys[VK_DOWN] = keys['Z'] = keys['X'] = keys[VK_LEFT] = keys[VK_RIGHT] = 1;
  keys[VK_HOME] = keys[VK_END] = keys[VK_PRIOR] = keys[VK_NEXT] = 1;
  RunControlFrame();
  EXPECT_EQ(Camera.x, 0);
  EXPECT_EQ(Camera.z, 0);
  EXPECT_EQ(Camera.yaw, 0);
  EXPECT_EQ(Camera.y, 8);
  EXPECT_EQ(Camera.pitch, 1);

  SetUp();
  keys[VK_END] = keys[VK_NEXT] = 1;
  RunControlFrame();
  EXPECT_EQ(Camera.y, -8);
  // Page Down takes the pitch from 0 to -1, and the rebuild adds 360.
  EXPECT_EQ(Camera.pitch, 359) << "pitched below 0 and brought into range";
}

// At yaw 90 forward is -x and left is -z. The comparison allows a small error because the cosine
// of 90 degrees does not come out as exactly 0.
TEST_F(Controls, WalkingAtYawNinety) {
  struct Case {
    int key;
    float dx, dz;
  } cases[] = {
      {VK_UP, -8, 0}, {VK_DOWN, 8, 0}, {'Z', 0, -8}, {'X', 0, 8},
  };
  for (const Case& c : cases) {
    SetUp();
    FaceYaw(90);
    keys[c.key] = 1;
    RunControlFrame();
    EXPECT_NEAR(Camera.x, c.dx, 1e-5f);
    EXPECT_NEAR(Camera.z, c.dz, 1e-5f);
  }
}

TEST_F(Controls, ZStepsToTheCameraLeftAndXToItsRightAtEveryHeading) {
  for (float yaw : {0.0f, 45.0f, 90.0f, 135.0f, 200.0f, 315.0f}) {
    for (int key : {'Z', 'X'}) {
      SetUp();
      FaceYaw(yaw);
      // The world origin is where the camera stood before the step. After 8 to the left it must
      // appear 8 to the right, and a z of 0 shows that the step had no forward part.
      GrVertex origin = {};
      keys[key] = 1;
      RunControlFrame();
      // Seen from where the camera went, its old spot lies opposite the step.
      TransformToView(&origin);
      EXPECT_NEAR(origin.x, key == 'Z' ? 8 : -8, 1e-4f) << "yaw " << yaw;
      EXPECT_NEAR(origin.z, 0, 1e-4f) << "yaw " << yaw;
    }
  }
}

TEST_F(Controls, StepsUseTheHeadingOfTheLastRebuild) {
  // Left turns the camera this frame, but Up still walks along the old heading.
  keys[VK_UP] = 1;
  keys[VK_LEFT] = 1;
  // The fast rate makes the two headings easy to tell apart: walking along the new yaw of 32 would
  // give x near -68 and z near 109 instead of 0 and 128.
  keys['M'] = 1;
  RunControlFrame();
  EXPECT_EQ(Camera.x, 0);
  EXPECT_EQ(Camera.z, 128);
  EXPECT_EQ(Camera.yaw, 32);
  EXPECT_NEAR(HeadCos, std::cos(32 * std::numbers::pi / 180), 1e-6);
  EXPECT_NEAR(HeadSin, std::sin(32 * std::numbers::pi / 180), 1e-6);
}

TEST_F(Controls, CameraModeKeyWalksTheCycle) {
  struct Case {
    int from, to;
    int preset;  // the row loaded, or -1 when the camera stays
  } cases[] = {
      {13, 14, 14}, {21, 0, -1}, {0, 1, -1}, {1, 2, -1}, {2, 3, -1}, {3, 4, 4},
  };
  // The key handler is called alone, since in modes 1 to 3 the rest of the frame would turn or
  // move the camera and hide whether a preset was loaded.
  for (const Case& c : cases) {
    SetUp();
    CameraMode = c.from;
    // Row 21 is not all zero, unlike rows 0 to 3, so a camera that stays can be told from one that
    // wrongly loaded its mode's row.
    PlaceCameraPreset(21);
    // Zoom and flag start at wrong values to show that a press resets both, even when the camera
    // stays where it is.
    Camera.zoom = 5;
    Camera.flag = 0;
    keys['R'] = 1;
    HandleCameraModeKey();
    EXPECT_EQ(keys['R'], 0) << "R acts once per key-down message";
    EXPECT_EQ(CameraMode, c.to);
    const int row = c.preset < 0 ? 21 : c.preset;
    EXPECT_EQ(Camera.x, CameraViews[row][0]);
    EXPECT_EQ(Camera.y, CameraViews[row][1]);
    EXPECT_EQ(Camera.z, CameraViews[row][2]);
    EXPECT_EQ(Camera.yaw, CameraViews[row][3]);
    EXPECT_EQ(Camera.pitch, CameraViews[row][4]);
    EXPECT_EQ(Camera.zoom, 1024);
    EXPECT_EQ(Camera.flag, 1);
  }
  keys['R'] = 0;
  HandleCameraModeKey();
  EXPECT_EQ(CameraMode, 4) << "no press, no change";
}

TEST_F(Controls, PresetTableRows) {
  // The columns are x, y, z, yaw and pitch.
  const int expected[][5] = {{0, 512, -40, 0, 270}, {282, 392, -330, 45, 315},
                             {-304, 304, -40, 270, 315}, {0, 0, -512, 0, 0},
                             {-384, 384, 0, 270, 315}};
  const int rows[] = {4, 13, 11, 20, 21};
  for (int i = 0; i < 5; i++)
    for (int f = 0; f < 5; f++) EXPECT_EQ(CameraViews[rows[i]][f], expected[i][f]) << rows[i];
  for (int row = 0; row < 4; row++)
    for (int f = 0; f < 5; f++) EXPECT_EQ(CameraViews[row][f], 0);
}

// One rebuild shifts an angle by at most one turn: 725 becomes 365 and -370 becomes -10, both
// still out of range. Exactly 360 is left alone.
TEST_F(Controls, RebuildBringsAnglesIntoRangeOnce) {
  struct Case {
    float pitch, yaw, want_pitch, want_yaw;
  } cases[] = {
      {361, 0, 1, 0}, {-10, 0, 350, 0}, {360, 360, 360, 360}, {0, -370, 0, -10}, {725, 0, 365, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    Camera.pitch = c.pitch;
    Camera.yaw = c.yaw;
    Camera.flag = 1;
    RebuildViewIfNeeded();
    EXPECT_EQ(Camera.pitch, c.want_pitch);
    EXPECT_EQ(Camera.yaw, c.want_yaw);
    EXPECT_EQ(Camera.flag, 0);
  }
}

TEST_F(Controls, RebuildOnlyWhenFlaggedOrStepped) {
  Camera.yaw = 90;
  Camera.pitch = 45;
  Camera.flag = 0;
  // An earlier test's rebuild may have left values here, and SetUp does not clear them.
  std::memset(rotn, 0, sizeof rotn);
  RebuildViewIfNeeded();
  EXPECT_EQ(rotn[0][0], 0) << "no flag and no step: the old matrices stay";
  // A rebuild at yaw 90 would have brought this to about 0.
  EXPECT_EQ(HeadCos, 1);

  // A step that is not zero is enough to cause the rebuild, with the flag still 0.
  CamStepZ = 0.5f;
  RebuildViewIfNeeded();
  EXPECT_NEAR(rotn[0][2], -1, 1e-6f);
  EXPECT_NEAR(rotm[1][2], std::sqrt(0.5), 1e-6f);
  EXPECT_NEAR(HeadSin, 1, 1e-6f);
}

TEST_F(Controls, PaddleFollowsTheMouseInsideTheArena) {
  struct Case {
    float gdx, gdy, want_x, want_y;
  } cases[] = {
      {5, 3, 5, -3},      // pushing the mouse away (negative y) raises the paddle
      {70, -70, 56, 56},  // a jump past the wall stops against it
      {-70, 70, -56, -56},
      {56, -56, 56, 56},
      {0, 0, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    GDx = c.gdx;
    GDy = c.gdy;
    SteerWithMouse();
    EXPECT_EQ(Bricks[Paddle].x, c.want_x);
    EXPECT_EQ(Bricks[Paddle].y, c.want_y);
    EXPECT_EQ(Camera.yaw, 0);
    EXPECT_EQ(CamStepX + CamStepZ, 0);
  }
}

TEST_F(Controls, MouseSteersTheCameraWithTheRightButtonEvenWhilePaused) {
  for (int paused : {0, 1}) {
    SetUp();
    Pause = paused;
    FaceYaw(90);
    keys[VK_RBUTTON] = 1;
    GDx = 20;
    GDy = 4;
    SteerWithMouse();
    // Twenty counts to the right turn by a tenth of that, 90 - 2 = 88. The step below still
    // follows the heading of 90, where backwards is +x.
    EXPECT_EQ(Camera.yaw, 88) << "moving right turns right";
    EXPECT_EQ(Camera.flag, 1);
    EXPECT_NEAR(CamStepX, 4, 1e-5f) << "pulling the mouse back steps back";
    EXPECT_NEAR(CamStepZ, 0, 1e-5f);
    EXPECT_EQ(Bricks[Paddle].x, 0);
    EXPECT_EQ(Bricks[Paddle].y, 0);
  }
  // Paused without the right button: nothing moves.
  SetUp();
  Pause = 1;
  GDx = 20;
  GDy = 4;
  SteerWithMouse();
  EXPECT_EQ(Bricks[Paddle].x, 0);
  EXPECT_EQ(Bricks[Paddle].y, 0);
  EXPECT_EQ(Camera.yaw, 0);
  EXPECT_EQ(CamStepX + CamStepZ, 0);
}

// The yaw follows the ball's dx and dz, and the pitch is its climb over its horizontal speed: 30
// over 40 gives 36.870 degrees. The mode itself leaves a negative pitch, which the rebuild then
// raises by 360.
TEST_F(Controls, RideWithTheBall) {
  struct Case {
    float dx, dy, dz, yaw, pitch;
  } cases[] = {
      {30, 0, 30, 315, 0},
      {0, 30, 40, 360, 36.870f},   // 360 stays 360
      {0, 0, -40, 180, 0},
      {-30, 0, 30, 45, 0},
      {30, -30, 0, 270, -45},      // -45 is brought to 315 by the rebuild
  };
  for (const Case& c : cases) {
    SetUp();
    CameraMode = 2;
    Ball.eye = {};
    Ball.eye.x = 1;
    Ball.eye.y = 2;
    Ball.eye.z = 3;
    Ball.eye.zoom = 1024;
    Ball.dx = c.dx;
    Ball.dy = c.dy;
    Ball.dz = c.dz;
    FollowCameraMode();
    EXPECT_NEAR(Camera.yaw, c.yaw, 1e-3f);
    EXPECT_NEAR(Camera.pitch, c.pitch, 1e-3f);
    EXPECT_EQ(Camera.x, 1);
    EXPECT_EQ(Camera.z, 3);
    EXPECT_EQ(Camera.flag, 1);
    RebuildViewIfNeeded();
    EXPECT_NEAR(Camera.pitch, c.pitch < 0 ? c.pitch + 360 : c.pitch, 1e-3f);
  }
}

// With no motion there is no direction to derive, so the angles come from the ball's eye: the
// pitch as it is, the yaw half a turn on, 30 + 180 = 210.
TEST_F(Controls, RideWithABallAtRestKeepsItsAngles) {
  CameraMode = 2;
  Ball.eye = {};
  Ball.eye.yaw = 30;
  Ball.eye.pitch = 10;
  Ball.dx = Ball.dy = Ball.dz = 0;
  FollowCameraMode();
  EXPECT_EQ(Camera.yaw, 210);
  EXPECT_EQ(Camera.pitch, 10);
}

// The angles come from the line between paddle and ball. In the first case the ball is 32 up and
// 128 ahead, a pitch of 14.036; in the second it lies 140 towards -x and 8 ahead, a yaw of 86.730.
TEST_F(Controls, SitInThePaddleLookingAtTheBall) {
  struct Case {
    float paddle[3], ball[3];
    float yaw, pitch;  // after the rebuild
  } cases[] = {
      {{0, 0, -128}, {0, 32, 0}, 0, 14.036f},
      {{40, 0, -128}, {-100, 20, -120}, 86.730f, 171.870f},
      {{0, 10, -128}, {0, -50, -128}, 0, 270},  // straight below: -90 becomes 270
  };
  for (const Case& c : cases) {
    SetUp();
    CameraMode = 3;
    Bricks[Paddle].x = c.paddle[0];
    Bricks[Paddle].y = c.paddle[1];
    Bricks[Paddle].z = c.paddle[2];
    Ball.eye = {};
    Ball.eye.x = c.ball[0];
    Ball.eye.y = c.ball[1];
    Ball.eye.z = c.ball[2];
    FollowCameraMode();
    EXPECT_EQ(Camera.x, c.paddle[0]);
    EXPECT_EQ(Camera.y, c.paddle[1]);
    EXPECT_EQ(Camera.z, c.paddle[2]);
    RebuildViewIfNeeded();
    EXPECT_NEAR(Camera.yaw, c.yaw, 1e-3f);
    EXPECT_NEAR(Camera.pitch, c.pitch, 1e-3f);
  }
}

// In mode 1 the rebuild itself turns the camera towards the centre. From x 400 the centre lies
// towards -x, which is yaw 90; on the centre there is no direction, so the yaw of 5 stays.
TEST_F(Controls, FacingTheCentre) {
  struct Case {
    float x, z, yaw_before, yaw;
  } cases[] = {
      {400, 0, 5, 90}, {0, -512, 5, 0}, {0, 300, 5, 180}, {0, 0, 5, 5}, {-300, -300, 5, 315},
  };
  for (const Case& c : cases) {
    SetUp();
    CameraMode = 1;
    Camera.x = c.x;
    Camera.y = 77;
    Camera.z = c.z;
    Camera.yaw = c.yaw_before;
    Camera.flag = 1;
    RebuildViewIfNeeded();
    EXPECT_NEAR(Camera.yaw, c.yaw, 1e-3f) << c.x << "," << c.z;
    // The centre of the arena is straight ahead unless the camera sits on it.
    if (c.x != 0 || c.z != 0) {
      GrVertex centre = {};
      // The point is put at the camera's own height, so only the yaw decides where it appears.
      centre.y = 77;
      TransformToView(&centre);
      EXPECT_NEAR(centre.x, 0, 1e-3f);
      // An x of 0 would also hold with the centre straight behind; a positive z rules that out.
      EXPECT_GT(centre.z, 0);
    }
  }
}

}  // namespace
