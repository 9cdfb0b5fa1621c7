// Every contact the ball makes after the ball step: one brick (or the
// paddle) per frame, then the arena walls. A cleared brick scores 100; a
// ball lost behind the paddle costs 125 and is served again at once.
#include "world/collision.h"

#include <cstdlib>

#include "shell/3dstart.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"
#include "world/random.h"
#include "world/serve.h"

namespace {

const int kTotal = 144;  // field bricks; the scan also takes the paddle at kTotal
const long kBrickScore = 100;
const long kLostBallCost = 125;
const int kNeighbourSteps[6] = {24, -24, 4, -4, 1, -1};

// A brick still holds the field alive while it is in play, and also while
// it is fading: the rebuild waits until the last cleared brick (or the whole
// knocked-out field) has faded away, so the player sees the final hit land
// instead of the field snapping back in the same frame. The fade only stops
// while the game is paused, when nothing else moves either.
bool HoldsFieldAlive(const brick_t* b) { return b->gone == 0 || b->fall == 1; }

// The distance from the box's low corner to the ball's low corner on one
// axis, truncated toward zero and made positive.
int CornerDistance(float centre, float rad, float ref, float min) {
  return std::abs((int)((centre - rad) - (ref + min)));
}

// The box the ball touches this frame, or -1: the first candidate in index
// order, replaced only by one strictly closer on all three axes. Also tells
// whether any field brick still holds the field alive.
int FindHit(bool* fieldAlive) {
  int hit = -1;
  float hx = 100.0f, hy = 100.0f, hz = 100.0f;
  float rad = Ball.rad;
  *fieldAlive = false;
  for (int i = 0; i <= kTotal; i++) {
    const brick_t* b = &Bricks[i];
    if (i < kTotal && HoldsFieldAlive(b)) *fieldAlive = true;
    if (b->gone == 1) continue;
    int dX = CornerDistance(Ball.eye.x, rad, b->x, b->Minx);
    int dY = CornerDistance(Ball.eye.y, rad, b->y, b->Miny);
    int dZ = CornerDistance(Ball.eye.z, rad, b->z, b->Minz);
    if (!(dX < b->Maxx + rad && dY < b->Maxy + rad && dZ < b->Maxz + rad)) continue;
    if (dX < hx && dY < hy && dZ < hz) {
      hit = i;
      hx = (float)dX;
      hy = (float)dY;
      hz = (float)dZ;
    }
  }
  return hit;
}

void Kick(void) {
  Ball.dz += qrt::random(10) / 5;
  Ball.dx += qrt::random(7) - 3;
  Ball.dy += qrt::random(7) - 3;
}

// The six face tests in their fixed order. Each fires when the ball's
// surface crossed that face plane from outside during this step, and reads
// the centre as the tests before it left it, so an edge or corner hit turns
// two or three components round.
void BounceOffFaces(const brick_t* b, bool kick) {
  float rad = Ball.rad;
  float p = b->x + b->Minx;
  if (p < Ball.eye.x + rad && p > Ball.ox + rad) {
    Ball.eye.x = p - rad;
    Ball.dx = -Ball.dx;
  }
  p = b->x + b->Maxx;
  if (p > Ball.eye.x - rad && p < Ball.ox - rad) {
    Ball.eye.x = p + rad;
    Ball.dx = -Ball.dx;
  }
  p = b->y + b->Miny;
  if (p < Ball.eye.y + rad && p > Ball.oy + rad) {
    Ball.eye.y = p - rad;
    Ball.dy = -Ball.dy;
  }
  p = b->y + b->Maxy;
  if (p > Ball.eye.y - rad && p < Ball.oy - rad) {
    Ball.eye.y = p + rad;
    Ball.dy = -Ball.dy;
  }
  p = b->z + b->Minz;
  if (p < Ball.eye.z + rad && p > Ball.oz + rad) {
    Ball.eye.z = p - rad;
    Ball.dz = -Ball.dz;
    if (kick) Kick();
  }
  p = b->z + b->Maxz;
  if (p > Ball.eye.z - rad && p < Ball.oz - rad) {
    Ball.eye.z = p + rad;
    Ball.dz = -Ball.dz;
    if (kick) Kick();
  }
}

void ClearBrick(int hit) {
  brick_t* b = &Bricks[hit];
  b->gone = 1;
  b->fall = 1;
  b->A = 255.0f;
  // The neighbours behind it may now be seen through the gap.
  for (int step : kNeighbourSteps) {
    int n = hit + step;
    if (n >= 0 && n < kTotal) Bricks[n].vis = 1;
  }
  Score += kBrickScore;
  BounceOffFaces(b, false);
}

// A lost ball is served again at once, from the start position, somewhere
// into the half-space towards the bricks.
void ServeBall(void) {
  Ball.eye.x = 0;
  Ball.eye.y = 0;
  Ball.eye.z = -40;
  float yaw = (float)qrt::random(180);
  float pitch = (float)(qrt::random(180) - 90);
  LaunchBall(yaw, pitch);
  Score -= kLostBallCost;
}

// The arena walls, x, y, then z, each high wall before its low one. The
// high z wall ends the call; passing the low z wall loses the ball.
void BounceOffArena(void) {
  const brick_t* w = &Bricks[Level];
  float rad = Ball.rad;
  if (Ball.eye.x + rad > w->Maxx) {
    Ball.dx = -Ball.dx;
    Ball.eye.x = w->Maxx - rad;
  } else if (Ball.eye.x - rad < w->Minx) {
    Ball.dx = -Ball.dx;
    Ball.eye.x = w->Minx + rad;
  }
  if (Ball.eye.y + rad > w->Maxy) {
    Ball.dy = -Ball.dy;
    Ball.eye.y = w->Maxy - rad;
  } else if (Ball.eye.y - rad < w->Miny) {
    Ball.dy = -Ball.dy;
    Ball.eye.y = w->Miny + rad;
  }
  if (Ball.eye.z + rad > w->Maxz) {
    Ball.dz = -Ball.dz;
    Ball.eye.z = w->Maxz - rad;
  } else if (Ball.eye.z - rad < w->Minz) {
    ServeBall();
  }
}

}  // namespace

void CollisionDetection(void) {
  bool fieldAlive;
  int hit = FindHit(&fieldAlive);
  // The main loop answers this at the end of the frame with a new field and
  // ball, as it answers the S key; the score stays.
  if (!fieldAlive) keys['S'] = 1;
  if (hit >= 0 && Bricks[hit].gone == 0) ClearBrick(hit);
  if (hit == Paddle) BounceOffFaces(&Bricks[Paddle], true);
  BounceOffArena();
}
