// The keyboard and mouse controls of the camera and the paddle, the camera
// modes and the rebuild of the view matrices. WinMain runs these steps in
// frame order. All rates are per frame; only the ball moves by the clock.
#include "shell/controls.h"

#include <cmath>
#include <numbers>
#include <cstdlib>

#include <string>

#include "host/overlay.h"
#include "input/pad.h"
#include "mathlib/trig.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"

view_t Camera;
Matrix rotn, rotm;

// x, y, z, yaw, pitch. Rows 0 to 3 are the non-preset modes and never
// loaded. 4 to 11 ring the depth axis at z = -40, each looking at it; 12 to
// 19 ring the field from behind, turned in by 45 degrees; 20 looks along
// +z from behind the paddle; 21 looks in from the upper left.
const int CameraViews[22][5] = {
    {0, 0, 0, 0, 0},           {0, 0, 0, 0, 0},           {0, 0, 0, 0, 0},
    {0, 0, 0, 0, 0},           {0, 512, -40, 0, 270},     {304, 304, -40, 90, 315},
    {400, 0, -40, 90, 0},      {304, -304, -40, 90, 45},  {0, -512, -40, 180, 90},
    {-304, -304, -40, 270, 45}, {-400, 0, -40, 270, 0},   {-304, 304, -40, 270, 315},
    {0, 368, -414, 0, 315},    {282, 392, -330, 45, 315}, {296, 0, -354, 45, 0},
    {282, -392, -330, 45, 45}, {0, -368, -414, 0, 45},    {-282, -392, -330, 315, 45},
    {-296, 0, -354, 315, 0},   {-282, 392, -330, 315, 315}, {0, 0, -512, 0, 0},
    {-384, 384, 0, 270, 315},
};

int CameraMode = kStartCameraMode;
float speed;
float HeadCos = 1, HeadSin = 0;
float CamStepX, CamStepZ;
float dx1, dy1, dz1;

static float DegreesToRadians(float degrees) { return static_cast<float>(degrees * std::numbers::pi / 180.0); }

static float AtanDegrees(float ratio) { return static_cast<float>(qrt::atan(ratio) * 180.0 / std::numbers::pi); }

void PlaceCameraPreset(int row) {
  Camera.x = static_cast<float>(CameraViews[row][0]);
  Camera.y = static_cast<float>(CameraViews[row][1]);
  Camera.z = static_cast<float>(CameraViews[row][2]);
  Camera.yaw = static_cast<float>(CameraViews[row][3]);
  Camera.pitch = static_cast<float>(CameraViews[row][4]);
  Camera.zoom = 1024.0f;
  Camera.flag = 1;
}

void ChooseControlRate(void) {
  if (keys[VK_SHIFT])
    speed = 16;
  else if (keys[VK_CONTROL])
    speed = 1;
  else if (keys['M'])
    speed = 128;
  else
    speed = 8;
}

// The name of a camera mode, as the player is told when it changes.
static std::string NameCameraMode(int mode) {
  static const char* const kModes[4] = {"free flight", "free flight facing the centre",
                                        "riding with the ball", "in the paddle"};
  if (mode >= 0 && mode < 4) return kModes[mode];
  return "fixed view " + std::to_string(mode - 3) + " of 18";
}

// Modes 0 to 3 leave the camera where it is, so after preset 21 the free
// camera starts from that same spot.
void HandleCameraModeKey(void) {
  if (!keys['R']) return;
  keys['R'] = 0;
  CameraMode += 1;
  if (CameraMode > 21) CameraMode = 0;
  if (CameraMode >= 4) PlaceCameraPreset(CameraMode);
  Camera.zoom = 1024.0f;
  Camera.flag = 1;
  OverlayNotice("view: " + NameCameraMode(CameraMode));
}

int CameraHomeAsked = 0;

// Not keys['H']: the key did nothing in earlier versions, whose demos hold
// it; the window's home input (an H pressed in it) is the demo's own line.
void HandleCameraHomeKey(void) {
  if (!CameraHomeAsked) return;
  CameraHomeAsked = 0;
  CameraMode = kStartCameraMode;
  PlaceCameraPreset(CameraMode);
  OverlayNotice("view: the first one, " + NameCameraMode(CameraMode));
}

void HandleHeightPitchKeys(void) {
  if (keys[VK_HOME])
    Camera.y += speed;
  else if (keys[VK_END])
    Camera.y -= speed;
  if (keys[VK_PRIOR]) {
    Camera.pitch += speed / 8;
    Camera.flag = 1;
  } else if (keys[VK_NEXT]) {
    Camera.pitch -= speed / 8;
    Camera.flag = 1;
  }
}

void ClearCameraStep(void) {
  CamStepX = 0;
  CamStepZ = 0;
}

// The arena's extent fields are world coordinates: the box is centred on
// the origin.
static void BoundPaddleAxis(float* centre, float lo, float hi, float arena_lo, float arena_hi) {
  if (*centre + lo < arena_lo)
    *centre = arena_lo - lo;
  else if (*centre + hi > arena_hi)
    *centre = arena_hi - hi;
}

// Without the right button the mouse moves the paddle (not while paused);
// with it, it walks the camera back and forth and turns it. Mouse motion
// is not scaled by the control rate.
void SteerWithMouse(void) {
  const bool right_held = keys[VK_RBUTTON] != 0;
  brick_t& paddle = Bricks[Paddle];
  const brick_t& arena = Bricks[Level];
  if (GDy != 0 && right_held) {
    CamStepX += GDy * HeadSin;
    CamStepZ -= GDy * HeadCos;
  } else if (GDy != 0 && Pause == 0) {
    paddle.y -= GDy;  // pushing the mouse away raises the paddle
    BoundPaddleAxis(&paddle.y, paddle.Miny, paddle.Maxy, arena.Miny, arena.Maxy);
  }
  if (GDx != 0 && right_held) {
    Camera.yaw -= GDx / 10;
    Camera.flag = 1;
  } else if (GDx != 0 && Pause == 0) {
    paddle.x += GDx;
    BoundPaddleAxis(&paddle.x, paddle.Minx, paddle.Maxx, arena.Minx, arena.Maxx);
  }
}

// The gamepad's sticks: the left one moves the paddle (not while paused),
// the right one walks and turns the camera as the mouse does with the
// right button held. Like the mouse, not scaled by the control rate.
void SteerWithPad(void) {
  brick_t& paddle = Bricks[Paddle];
  const brick_t& arena = Bricks[Level];
  if (PadDx != 0 && Pause == 0) {
    paddle.x += PadDx;
    BoundPaddleAxis(&paddle.x, paddle.Minx, paddle.Maxx, arena.Minx, arena.Maxx);
  }
  if (PadDy != 0 && Pause == 0) {
    paddle.y -= PadDy;  // the stick pushed up (negative) raises the paddle
    BoundPaddleAxis(&paddle.y, paddle.Miny, paddle.Maxy, arena.Miny, arena.Maxy);
  }
  if (PadCamDy != 0) {
    CamStepX += PadCamDy * HeadSin;
    CamStepZ -= PadCamDy * HeadCos;
  }
  if (PadCamDx != 0) {
    Camera.yaw -= PadCamDx / 10;
    Camera.flag = 1;
  }
}

// The steps use the heading factors of the last rebuild, not this frame's
// yaw. Each pair of opposite keys is handled independently, so holding
// both cancels out.
void HandleWalkTurnKeys(void) {
  if (keys[VK_UP]) {
    CamStepX -= speed * HeadSin;
    CamStepZ += speed * HeadCos;
  }
  if (keys[VK_DOWN]) {
    CamStepX += speed * HeadSin;
    CamStepZ -= speed * HeadCos;
  }
  if (keys[VK_LEFT]) {
    Camera.yaw += speed / 4;
    Camera.flag = 1;
  }
  if (keys[VK_RIGHT]) {
    Camera.yaw -= speed / 4;
    Camera.flag = 1;
  }
  if (keys['Z']) {
    CamStepX -= speed * HeadCos;
    CamStepZ -= speed * HeadSin;
  }
  if (keys['X']) {
    CamStepX += speed * HeadCos;
    CamStepZ += speed * HeadSin;
  }
  Camera.x += CamStepX;
  Camera.z += CamStepZ;
}

// atan(along / across) in degrees (0 when across is 0), turned a quarter
// towards the side of across.
static float QuarterAtan(float across, float along) {
  float degrees = (across != 0) ? AtanDegrees(along / across) : 0;
  if (across > 0)
    degrees += 90;
  else if (across < 0)
    degrees -= 90;
  return degrees;
}

// The heading that looks from (across, along) back to the origin of the
// x-z plane; straight along z when across is 0, `otherwise` at the origin.
static float HeadingToOrigin(float across, float along, float otherwise) {
  if (across != 0) return QuarterAtan(across, along);
  if (along > 0) return 180;
  if (along < 0) return 0;
  return otherwise;
}

// Rides with the ball: at its centre, looking along its direction of travel.
static void RideWithBall(void) {
  Camera = Ball.eye;
  Camera.yaw = HeadingToOrigin(Ball.dx, Ball.dz, Camera.yaw) + 180;
  Camera.flag = 1;
  // A ball at rest has no direction to look along: the eye's pitch stays.
  const double length = std::sqrt(static_cast<double>(Ball.dx) * Ball.dx +
                                  static_cast<double>(Ball.dy) * Ball.dy +
                                  static_cast<double>(Ball.dz) * Ball.dz);
  if (length > 0) Camera.pitch = static_cast<float>(qrt::asin(Ball.dy / length) * 180.0 / std::numbers::pi);
}

// Sits in the paddle and looks at the ball. When the lateral distance
// outweighs the depth one it takes the depth's place in the elevation, so
// the view may turn over past the vertical.
static void SitInPaddle(void) {
  Camera.x = Bricks[Paddle].x;
  Camera.y = Bricks[Paddle].y;
  Camera.z = Bricks[Paddle].z;
  dx1 = Camera.x - Ball.eye.x;
  dz1 = Camera.z - Ball.eye.z;
  dy1 = Camera.y - Ball.eye.y;
  Camera.yaw = QuarterAtan(dx1, dz1);
  Camera.flag = 1;
  if (std::abs(static_cast<long>(dx1)) > std::abs(static_cast<long>(dz1))) dz1 = dx1;
  Camera.pitch = -QuarterAtan(dy1, dz1);
}

void FollowCameraMode(void) {
  if (CameraMode == 2) RideWithBall();
  if (CameraMode == 3) SitInPaddle();
}

// One step, not a loop: 360 itself stays.
static void BringIntoRange(float* degrees) {
  if (*degrees > 360)
    *degrees -= 360;
  else if (*degrees < 0)
    *degrees += 360;
}

// Otherwise the matrices and heading factors of the previous frame stay.
void RebuildViewIfNeeded(void) {
  if (!Camera.flag && CamStepX == 0 && CamStepZ == 0) return;
  // In mode 1 the heading always faces the arena centre.
  if (CameraMode == 1) Camera.yaw = HeadingToOrigin(Camera.x, Camera.z, Camera.yaw);
  HeadCos = static_cast<float>(qrt::cos(Camera.yaw * std::numbers::pi / 180.0));
  HeadSin = static_cast<float>(qrt::sin(Camera.yaw * std::numbers::pi / 180.0));
  BringIntoRange(&Camera.pitch);
  BringIntoRange(&Camera.yaw);
  Camera.flag = 0;
  MatMakeYRot(rotn, DegreesToRadians(Camera.yaw));
  MatMakeXRot(rotm, DegreesToRadians(Camera.pitch));
}
