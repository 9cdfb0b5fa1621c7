// The ball: its start position and serve, and a 26-vertex, 48-triangle mesh
// with its poles on the x axis, shaded once from a fixed reference point.
#include "world/ball.h"

#include <cmath>
#include <cstdio>
#include <numbers>

#include "mathlib/trig.h"
#include "records/game_state.h"
#include "world/random.h"

ball_t Ball;

namespace {

const float kServeSpeed = 60;
const float kRadius = 8;

double Radians(double degrees) { return degrees * std::numbers::pi / 180.0; }

void SetOffset(GrVertex* v, double x, double y, double z) {
  v->x = (float)x;
  v->y = (float)y;
  v->z = (float)z;
}

// The poles, then three rings of eight at 135, 90 and 45 degrees from the
// +x axis (so ring 1 is on the -x side).
void BuildVertices(void) {
  float rad = Ball.rad;
  int n = 0;
  SetOffset(&Ball.Verts[n++], -rad, 0, 0);
  for (int k = 0; k < 3; k++) {
    double alpha = Radians(135 - 45 * k);
    double rho = rad * qrt::sin(alpha);
    for (int j = 0; j < 8; j++) {
      double theta = Radians(45 * j);
      SetOffset(&Ball.Verts[n++], rad * qrt::cos(alpha), rho * qrt::cos(theta),
                rho * qrt::sin(theta));
    }
  }
  SetOffset(&Ball.Verts[n], rad, 0, 0);
}

void SetTriangle(int t, int a, int b, int c) {
  Ball.Tris[t][0] = a;
  Ball.Tris[t][1] = b;
  Ball.Tris[t][2] = c;
}

// Each triangle comes with its half-turn partner v -> 25 - v, which keeps the
// winding: every triangle faces into the sphere.
int AddPair(int t, int a, int b, int c) {
  SetTriangle(t++, a, b, c);
  SetTriangle(t++, 25 - a, 25 - b, 25 - c);
  return t;
}

void PrintTriangleCount(int count) {
  std::snprintf(MyS, sizeof MyS, "Ball: Tri: %i ", count);
  Print(MyS);
}

void BuildTriangles(void) {
  int t = 0;
  for (int i = 1; i <= 8; i++) {
    int n = i == 8 ? 1 : i + 1;  // next vertex of ring 1
    int e = i + 8;               // equator vertex under i
    int f = i == 8 ? 9 : e + 1;  // next equator vertex
    t = AddPair(t, 0, i, n);     // fan around pole 0
    PrintTriangleCount(t);
    t = AddPair(t, i, e, f);     // band from ring 1 to the equator
    t = AddPair(t, i, f, n);
    PrintTriangleCount(t);
  }
}

// Baked shading: brightness grows with the distance from (16, -16, -16), so
// the ball is darkest on its (+x, -y, -z) side.
void ShadeVertices(void) {
  for (int v = 0; v < 26; v++) {
    GrVertex* p = &Ball.Verts[v];
    float ex = p->x - 16.0f;
    float ey = p->y + 16.0f;
    float ez = p->z + 16.0f;
    float d = sqrtf(ex * ex + ey * ey + ez * ez);
    p->a = 255;
    p->r = p->g = d * 255.0f / 32.0f - 95.625f;
    p->b = 0;
    std::snprintf(MyS, sizeof MyS, "Ball: Vert: %i Dist: %f (%f %f %f)", v, d, p->x, p->y,
                  p->z);
    Print(MyS);
  }
}

}  // namespace

void LaunchBall(float yaw, float pitch) {
  Ball.eye.yaw = yaw;
  Ball.eye.pitch = pitch;
  Ball.dx = (float)(kServeSpeed * qrt::cos(Radians(yaw)));
  float t = (float)(kServeSpeed * qrt::sin(Radians(yaw)));
  Ball.dz = (float)(t * qrt::cos(Radians(pitch)));
  Ball.dy = (float)(t * qrt::sin(Radians(pitch)));
}

void InitBall(void) {
  Ball.eye.x = 0;
  Ball.eye.y = 0;
  Ball.eye.z = -40;
  // A new field's serve stays within 45 degrees of straight at the bricks.
  float yaw = (float)(qrt::random(90) + 45);
  float pitch = (float)(qrt::random(180) - 90);
  Ball.eye.zoom = 1024.0f;
  LaunchBall(yaw, pitch);
  Ball.rad = kRadius;
  BuildVertices();
  BuildTriangles();
  ShadeVertices();
}
