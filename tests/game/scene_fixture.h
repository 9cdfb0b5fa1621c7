// Shared set-up of the scene drawing tests: a fresh field and ball, a camera
// placed with its view matrices, and a recording of what is sent to the
// board while one drawing call runs.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "board/board.h"
#include "render/view.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "tests/board/board_calls.h"
#include "tests/game/eye_fixture.h"
#include "world/ball.h"
#include "world/bricks.h"

// The calls of the given kind that `draw` sends to the board.
inline std::vector<BoardCall> RecordCalls(const std::function<void()>& draw,
                                          BoardCall::Kind kind) {
  return OfKind(Record(draw), kind);
}

inline GrVertex Projected(float x, float y, float z) {
  GrVertex v = {};
  v.x = x;
  v.y = y;
  v.z = z;
  ProjectVertex(&v);
  return v;
}

class SceneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wWidth = 640.0f;
    wHeight = 480.0f;
    wHWidth = 320.0f;
    wHHeight = 240.0f;
    Pause = 0;
    InitBricks();
    InitBall();
    PlaceEye(0, 0, -512, 0, 0);
  }
};
