// Every contact the ball makes after the ball step: one brick (or the
// paddle) per frame, then the arena walls. A cleared brick scores 100; a
// ball lost behind the paddle costs 125 and is served again at once.
#include "world/collision.h"

#include <cstdlib>

#include "records/game_state.h"
#include "world/ball.h"
#include "world/bricks.h"
#include "world/random.h"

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

// The two face tests of one axis, the low face first. Each fires when the
// ball's surface crossed that face plane from outside during this step.
void BounceOffFacePair(float* centre, float old, float* velocity, float low, float high,
                       bool kick) {
  float rad = Ball.rad;
  if (low < *centre + rad && low > old + rad) {
    *centre = low - rad;
    *velocity = -*velocity;
    if (kick) Kick();
  }
  if (high > *centre - rad && high < old - rad) {
    *centre = high + rad;
    *velocity = -*velocity;
    if (kick) Kick();
  }
}

// The six face tests in their fixed order, x, y, z. Each reads the centre as
// the tests before it left it and fires on its own, so an edge or corner
// hit turns two or three components round. Only the paddle kicks, and only
// at its z faces.
void BounceOffFaces(const brick_t* b, bool kick) {
  BounceOffFacePair(&Ball.eye.x, Ball.ox, &Ball.dx, b->x + b->Minx, b->x + b->Maxx, false);
  BounceOffFacePair(&Ball.eye.y, Ball.oy, &Ball.dy, b->y + b->Miny, b->y + b->Maxy, false);
  BounceOffFacePair(&Ball.eye.z, Ball.oz, &Ball.dz, b->z + b->Minz, b->z + b->Maxz, kick);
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

// One pair of side walls: the high wall first, the low one only if the
// high one did not fire.
void BounceOffWallPair(float* centre, float* velocity, float low, float high) {
  float rad = Ball.rad;
  if (*centre + rad > high) {
    *velocity = -*velocity;
    *centre = high - rad;
  } else if (*centre - rad < low) {
    *velocity = -*velocity;
    *centre = low + rad;
  }
}

// The arena walls, x, y, then z. The arena's reference point is the origin,
// so its bounds are the walls. The wall behind the paddle (low z) loses the
// ball instead of sending it back.
void BounceOffArena(void) {
  const brick_t* w = &Bricks[Level];
  BounceOffWallPair(&Ball.eye.x, &Ball.dx, w->Minx, w->Maxx);
  BounceOffWallPair(&Ball.eye.y, &Ball.dy, w->Miny, w->Maxy);
  if (Ball.eye.z + Ball.rad > w->Maxz) {
    Ball.dz = -Ball.dz;
    Ball.eye.z = w->Maxz - Ball.rad;
  } else if (Ball.eye.z - Ball.rad < w->Minz) {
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
