// The camera placed at an eye for a test, with the view matrices built from
// its heading and elevation as the game builds them.
#pragma once
#include <cmath>
#include <numbers>

#include "render/math3d.h"
#include "records/camera.h"

// yaw and pitch in degrees; the focal length is the game's 1024 pixels.
inline void PlaceEye(float x, float y, float z, float yaw, float pitch) {
  Camera = view_t{};
  Camera.x = x;
  Camera.y = y;
  Camera.z = z;
  Camera.yaw = yaw;
  Camera.pitch = pitch;
  Camera.zoom = 1024.0f;
  MatMakeYRot(rotn, static_cast<float>(yaw * std::numbers::pi / 180));
  MatMakeXRot(rotm, static_cast<float>(pitch * std::numbers::pi / 180));
}
