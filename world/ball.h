// The ball: position, velocity and its 26-vertex, 48-triangle mesh.
#pragma once
#include "board/glide.h"
#include "records/camera.h"

struct ball_t {
  float ox, oy, oz;  // centre before this frame's step
  float dx, dy, dz;  // velocity, units per second
  view_t eye;        // x, y, z: the centre; yaw, pitch: the latest serve; zoom 1024
  GrVertex Verts[26];
  int Tris[48][3];
  int NumTris;
  float rad;
};

extern ball_t Ball;

void InitBall(void);
// Sends the ball off at 60 units per second along the serve angles
// (degrees), which it keeps in eye.yaw and eye.pitch: dx from the yaw, the
// rest split between dz and dy by the pitch.
void LaunchBall(float yaw, float pitch);
