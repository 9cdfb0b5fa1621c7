// A long game of the world alone, in process: 200,000 frames of 16 ms with
// the world's part of each frame (ball step, auto-play, collision, the fade
// of cleared bricks, the answer to a restart request) and nothing drawn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "shell/3dstart.h"
#include "tests/game/world_fixture.h"
#include "world/collision.h"

namespace {

int BricksInPlay() {
  int n = 0;
  for (int i = 0; i < Paddle; i++) n += Bricks[i].gone == 0;
  return n;
}

bool AtServePoint(void) { return Ball.eye.x == 0 && Ball.eye.y == 0 && Ball.eye.z == -40; }

// The world's steps of one frame, in the frame loop's order. Tells whether
// the collision step served the ball again.
bool StepWorld(float step) {
  Pause = 0;
  dt2 = step;
  StepBall();
  const bool stood = AtServePoint();
  CollisionDetection();
  return !stood && AtServePoint();
}

// Cleared bricks fade by 5 a frame while the game runs.
void FadeBricks(void) {
  for (int i = 0; i < Paddle; i++) {
    if (!Bricks[i].fall) continue;
    Bricks[i].A -= 5;
    if (Bricks[i].A <= 0) {
      Bricks[i].A = 0;
      Bricks[i].fall = 0;
    }
  }
}

TEST_F(WorldTest, LongGameKeepsTheBallInsideAndTheBooksExact) {
  qrt::srand(7);
  InitBricks();
  InitBallCaptured();
  Pause = 0;
  long cleared = 0, lost = 0, newFields = 0;
  for (long frame = 0; frame < 200000; frame++) {
    // Auto-play for 4000 frames, then 1000 with the paddle left where it is.
    Comp = frame % 5000 < 4000;
    const int inPlay = BricksInPlay();
    lost += StepWorld(frame == 0 ? 0.0f : 0.016f);
    cleared += inPlay - BricksInPlay();
    FadeBricks();
    if (keys['S']) {
      keys['S'] = 0;
      ASSERT_EQ(BricksInPlay(), 0) << "frame " << frame;
      InitBricks();
      InitBallCaptured();
      newFields++;
    }

    const float values[] = {Ball.eye.x, Ball.eye.y, Ball.eye.z, Ball.dx, Ball.dy, Ball.dz};
    for (float v : values) ASSERT_TRUE(std::isfinite(v)) << "frame " << frame;
    ASSERT_LE(std::fabs(Ball.eye.x), 56) << "frame " << frame;
    ASSERT_LE(std::fabs(Ball.eye.y), 56) << "frame " << frame;
    ASSERT_LE(Ball.eye.z, 56) << "frame " << frame;
    ASSERT_GE(Ball.eye.z, -136) << "frame " << frame;
    ASSERT_EQ(Score, 100 * cleared - 125 * lost) << "frame " << frame;
  }
  EXPECT_GT(cleared, 144);
  EXPECT_GT(lost, 0);
  EXPECT_GT(newFields, 0);
  std::printf("200000 frames: %ld bricks cleared, %ld balls lost, %ld new fields, score %ld\n",
              cleared, lost, newFields, Score);
  Comp = 0;
}

}  // namespace
