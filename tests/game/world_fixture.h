// Shared set-up of the world tests: a freshly built field and ball (their
// console lines swallowed), a zero score and no restart request.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>

#include "shell/3dstart.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"
#include "world/random.h"

// Builds the ball and returns what it printed.
inline std::string InitBallCaptured() {
  ::testing::internal::CaptureStdout();
  InitBall();
  return ::testing::internal::GetCapturedStdout();
}

class WorldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    qrt::srand(1);
    InitBricks();
    InitBallCaptured();
    std::memset(keys, 0, sizeof keys);
    Score = 0;
  }

  // Takes every field brick out of play (cleared, no longer fading) except
  // the ones a test names, so a case sees only the boxes it is about.
  static void KeepOnly(std::initializer_list<int> inPlay) {
    for (int i = 0; i < Paddle; i++) {
      Bricks[i].gone = 1;
      Bricks[i].fall = 0;
    }
    for (int i : inPlay) Bricks[i].gone = 0;
  }

  // The ball moves from `from` to `to` in this step with velocity `v`.
  static void PlaceBall(const float from[3], const float to[3], const float v[3]) {
    Ball.ox = from[0];
    Ball.oy = from[1];
    Ball.oz = from[2];
    Ball.eye.x = to[0];
    Ball.eye.y = to[1];
    Ball.eye.z = to[2];
    Ball.dx = v[0];
    Ball.dy = v[1];
    Ball.dz = v[2];
  }

  // The ball stands still at `at` (as while paused) with velocity `v`.
  static void HoldBall(float x, float y, float z, const float v[3]) {
    const float at[3] = {x, y, z};
    PlaceBall(at, at, v);
  }
};
