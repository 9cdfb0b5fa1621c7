// The collision step over the records: which box is hit, the face tests,
// scoring, the paddle's kick, the arena walls, the serve after a lost ball
// and the request for a new field.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>
#include <vector>

#include "tests/game/world_fixture.h"
#include "world/collision.h"

namespace {

const int kMiddle = 57;  // brick (2, 2, 1), centre (-8, -8, 16): far from every wall

const float kStill[3] = {0, 0, 0};

float Centre(const brick_t& b, int axis) { return axis == 0 ? b.x : axis == 1 ? b.y : b.z; }
float& Position(int axis) { return axis == 0 ? Ball.eye.x : axis == 1 ? Ball.eye.y : Ball.eye.z; }
float& Velocity(int axis) { return axis == 0 ? Ball.dx : axis == 1 ? Ball.dy : Ball.dz; }

using Collision = WorldTest;

TEST_F(Collision, HitNeedsCentresLessThanSixteenApartOnEveryAxis) {
  struct {
    float ox, oy, oz;
    bool hit;
  } cases[] = {
      {15.9f, 15.9f, 15.9f, true},   {-15.9f, -15.9f, -15.9f, true}, {15.99f, 0, 0, true},
      {16, 0, 0, false},             {0, 16, 0, false},              {0, 0, 16, false},
      {-16, 0, 0, false},            {0, 0, -16.5f, false},          {15.9f, 16, 15.9f, false},
  };
  for (const auto& c : cases) {
    SetUp();
    KeepOnly({kMiddle});
    const brick_t& b = Bricks[kMiddle];
    const float v[3] = {3, 4, 20};
    HoldBall(b.x + c.ox, b.y + c.oy, b.z + c.oz, v);
    CollisionDetection();
    SCOPED_TRACE(::testing::Message() << "offset " << c.ox << " " << c.oy << " " << c.oz);
    EXPECT_EQ(b.gone, c.hit ? 1 : 0);
    EXPECT_EQ(Score, c.hit ? 100 : 0);
    // Standing still, the ball crosses no face: its course is unchanged.
    EXPECT_EQ(Ball.dx, 3);
    EXPECT_EQ(Ball.dy, 4);
    EXPECT_EQ(Ball.dz, 20);
  }
}

TEST_F(Collision, OnlyOneOfTwoOverlappedBricksIsCleared) {
  // Bricks 0 at (-40, -40, 0) and 29 at (-24, -24, 16) touch at one corner.
  struct {
    float x, y, z;
    std::vector<int> inPlay;
    int cleared;
  } cases[] = {
      {-32, -32, 8, {0, 29}, 0},   // a tie on every axis: the lower index stays
      {-31, -31, 9, {0, 29}, 29},  // strictly closer on all three axes
      {-31, -31, 7, {0, 29}, 0},   // closer on two axes only
      {-40, -40, 9, {0, 1}, 0},    // closer on z, tied on x and y
      {-40, -40, 8, {1}, 1},       // brick 0 is already cleared and takes no part
  };
  for (const auto& c : cases) {
    SetUp();
    KeepOnly({});
    for (int i : c.inPlay) Bricks[i].gone = 0;
    HoldBall(c.x, c.y, c.z, kStill);
    CollisionDetection();
    SCOPED_TRACE(::testing::Message() << "ball at " << c.x << " " << c.y << " " << c.z);
    for (int i : c.inPlay) EXPECT_EQ(Bricks[i].gone, i == c.cleared ? 1 : 0) << "brick " << i;
    EXPECT_EQ(Score, 100);
  }
}

TEST_F(Collision, EachFaceSendsTheBallBack) {
  for (int axis = 0; axis < 3; axis++) {
    for (int side : {-1, 1}) {
      SetUp();
      KeepOnly({kMiddle});
      const brick_t& b = Bricks[kMiddle];
      float from[3] = {b.x, b.y, b.z}, to[3] = {b.x, b.y, b.z}, v[3] = {5, 6, 30};
      // From 2 units outside the face to 3 units into the box.
      from[axis] += side * 18;
      to[axis] += side * 13;
      v[axis] = -side * 60.0f;
      PlaceBall(from, to, v);
      CollisionDetection();
      SCOPED_TRACE(::testing::Message() << "axis " << axis << " side " << side);
      EXPECT_EQ(b.gone, 1);
      EXPECT_EQ(Score, 100);
      for (int a = 0; a < 3; a++) {
        EXPECT_FLOAT_EQ(Position(a), a == axis ? Centre(b, a) + side * 16 : to[a]) << a;
        EXPECT_EQ(Velocity(a), a == axis ? side * 60.0f : v[a]) << a;
      }
    }
  }
}

TEST_F(Collision, EdgeAndCornerHitsTurnSeveralComponents) {
  struct {
    float from[3], to[3];
    float at[3];
    bool turned[3];
  } cases[] = {
      // Across the low x and the low z faces of brick (2, 2, 1).
      {{-25, -8, -1}, {-20, -8, 4}, {-24, -8, 0}, {true, false, true}},
      // Across the low x, low y and low z faces.
      {{-25, -25, -1}, {-20, -20, 4}, {-24, -24, 0}, {true, true, true}},
  };
  for (const auto& c : cases) {
    SetUp();
    KeepOnly({kMiddle});
    const float v[3] = {60, 50, 40};
    PlaceBall(c.from, c.to, v);
    CollisionDetection();
    for (int a = 0; a < 3; a++) {
      EXPECT_FLOAT_EQ(Position(a), c.turned[a] ? c.at[a] : c.to[a]) << a;
      EXPECT_EQ(Velocity(a), c.turned[a] ? -v[a] : v[a]) << a;
    }
    EXPECT_EQ(Score, 100);
  }
}

TEST_F(Collision, BrickAlreadyOverlappedIsClearedWithoutABounce) {
  KeepOnly({kMiddle});
  const brick_t& b = Bricks[kMiddle];
  const float from[3] = {b.x + 1, b.y, b.z}, to[3] = {b.x + 3, b.y, b.z}, v[3] = {60, 10, -30};
  PlaceBall(from, to, v);
  CollisionDetection();
  EXPECT_EQ(b.gone, 1);
  EXPECT_EQ(b.fall, 1);
  EXPECT_EQ(b.A, 255);
  EXPECT_EQ(Score, 100);
  EXPECT_EQ(Ball.eye.x, to[0]);
  EXPECT_EQ(Ball.eye.y, to[1]);
  EXPECT_EQ(Ball.eye.z, to[2]);
  EXPECT_EQ(Ball.dx, 60);
  EXPECT_EQ(Ball.dy, 10);
  EXPECT_EQ(Ball.dz, -30);
}

TEST_F(Collision, ClearedBrickShowsItsGridNeighbours) {
  struct {
    int hit;
    std::set<int> shown;
  } cases[] = {
      {0, {24, 4, 1}},
      {143, {119, 139, 142}},
      {3, {27, 7, 2, 4}},  // +1 is the first layer of the next column
      {140, {116, 136, 139, 141}},  // +4 would be the paddle: not touched
      {kMiddle, {81, 33, 61, 53, 58, 56}},
  };
  for (const auto& c : cases) {
    SetUp();
    KeepOnly({c.hit});
    for (brick_t& b : Bricks) b.vis = 0;
    const brick_t& b = Bricks[c.hit];
    HoldBall(b.x, b.y, b.z, kStill);
    CollisionDetection();
    ASSERT_EQ(b.gone, 1) << c.hit;
    for (int i = 0; i < 146; i++)
      EXPECT_EQ(Bricks[i].vis, c.shown.count(i) ? 1 : 0) << "hit " << c.hit << " record " << i;
  }
}

TEST_F(Collision, PaddleSendsTheBallBackWithAKick) {
  // Seed 1 draws 41, 18467, 6334: dz + 41 % 10 / 5 = 0 (not 0.2), dx + 1 - 3,
  // dy + 6 - 3. Seed 0 draws 38, 7719, 21238: dz + 1, dx + 2, dy - 3.
  struct {
    unsigned seed;
    float dx, dy, dz;
  } cases[] = {{1, -2, 3, 60}, {0, 2, -3, 61}};
  for (const auto& c : cases) {
    SetUp();
    brick_t before = Bricks[Paddle];
    const float from[3] = {0, 0, -102}, to[3] = {0, 0, -115}, v[3] = {0, 0, -60};
    PlaceBall(from, to, v);
    qrt::srand(c.seed);
    CollisionDetection();
    SCOPED_TRACE(::testing::Message() << "seed " << c.seed);
    EXPECT_EQ(Ball.eye.z, -112);
    EXPECT_EQ(Ball.dz, c.dz);
    EXPECT_EQ(Ball.dx, c.dx);
    EXPECT_EQ(Ball.dy, c.dy);
    EXPECT_EQ(Score, 0);
    EXPECT_EQ(std::memcmp(&before, &Bricks[Paddle], sizeof before), 0);
  }
}

TEST_F(Collision, PaddleKickRange) {
  // The paddle's low z face, with the paddle moved up the arena so that the
  // ball does not pass the wall behind it.
  Bricks[Paddle].z = -80;
  std::set<int> kz, kx, ky;
  for (unsigned seed = 0; seed < 2000; seed++) {
    const float from[3] = {0, 0, -98}, to[3] = {0, 0, -93}, v[3] = {0, 0, 60};
    PlaceBall(from, to, v);
    qrt::srand(seed);
    CollisionDetection();
    ASSERT_EQ(Ball.eye.z, -96);
    kz.insert((int)(Ball.dz + 60));
    kx.insert((int)Ball.dx);
    ky.insert((int)Ball.dy);
  }
  EXPECT_EQ(kz, (std::set<int>{0, 1}));
  EXPECT_EQ(kx, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
  EXPECT_EQ(ky, (std::set<int>{-3, -2, -1, 0, 1, 2, 3}));
}

TEST_F(Collision, PaddleMovedIntoTheBallDoesNotPushIt) {
  const float v[3] = {10, -20, -40};
  HoldBall(10, 0, -128, v);
  CollisionDetection();
  EXPECT_EQ(Ball.eye.x, 10);
  EXPECT_EQ(Ball.eye.z, -128);
  EXPECT_EQ(Ball.dx, 10);
  EXPECT_EQ(Ball.dy, -20);
  EXPECT_EQ(Ball.dz, -40);
  EXPECT_EQ(Score, 0);
}

TEST_F(Collision, ArenaWalls) {
  struct {
    float x, y, z;
    float wantX, wantY, wantZ;
    bool turned[3];
  } cases[] = {
      {57, 0, -80, 56, 0, -80, {true, false, false}},
      {-57, 0, -80, -56, 0, -80, {true, false, false}},
      {0, 57, -80, 0, 56, -80, {false, true, false}},
      {0, -57, -80, 0, -56, -80, {false, true, false}},
      {56, -56, -80, 56, -56, -80, {false, false, false}},  // touching is not passing
      {0, 0, 57, 0, 0, 56, {false, false, true}},  // the high z wall
      {60, 60, 60, 56, 56, 56, {true, true, true}},  // a corner of the arena
      {0, 0, -136, 0, 0, -136, {false, false, false}},  // the low z wall just touched
  };
  for (const auto& c : cases) {
    SetUp();
    KeepOnly({});
    const float v[3] = {30, 20, 40};
    HoldBall(c.x, c.y, c.z, v);
    CollisionDetection();
    SCOPED_TRACE(::testing::Message() << "ball at " << c.x << " " << c.y << " " << c.z);
    EXPECT_EQ(Ball.eye.x, c.wantX);
    EXPECT_EQ(Ball.eye.y, c.wantY);
    EXPECT_EQ(Ball.eye.z, c.wantZ);
    for (int a = 0; a < 3; a++) EXPECT_EQ(Velocity(a), c.turned[a] ? -v[a] : v[a]) << a;
    EXPECT_EQ(Score, 0);
  }
}

TEST_F(Collision, LostBallIsServedAgainForMinus125) {
  struct {
    long before, after;
  } cases[] = {{0, -125}, {50, -75}, {-250, -375}, {1000, 875}};
  for (const auto& c : cases) {
    SetUp();
    Score = c.before;
    const float from[3] = {5, 6, -130}, to[3] = {7, 8, -136.01f}, v[3] = {3, 4, -60};
    PlaceBall(from, to, v);
    qrt::srand(0);  // draws 38, 7719: yaw 38, pitch 7719 % 180 - 90 = 69
    CollisionDetection();
    EXPECT_EQ(Score, c.after);
    EXPECT_EQ(Ball.eye.x, 0);
    EXPECT_EQ(Ball.eye.y, 0);
    EXPECT_EQ(Ball.eye.z, -40);
    EXPECT_EQ(Ball.eye.yaw, 38);
    EXPECT_EQ(Ball.eye.pitch, 69);
    EXPECT_GT(Ball.dz, 0);
    EXPECT_NEAR(std::sqrt(Ball.dx * Ball.dx + Ball.dy * Ball.dy + Ball.dz * Ball.dz), 60, 1e-4);
    // The previous position catches up at the next ball step.
    EXPECT_EQ(Ball.ox, 5);
    EXPECT_EQ(Ball.oz, -130);
  }
}

TEST_F(Collision, ServeCoversTheWholeForwardHalf) {
  // Unlike a new field's serve (45 to 134), a serve after a lost ball may
  // leave at any yaw from 0 to 179.
  KeepOnly({});
  qrt::srand(7);
  std::set<int> yaws, pitches;
  for (int n = 0; n < 20000; n++) {
    HoldBall(0, 0, -140, kStill);
    CollisionDetection();
    yaws.insert((int)Ball.eye.yaw);
    pitches.insert((int)Ball.eye.pitch);
    ASSERT_GE(Ball.dz, -1e-5);
  }
  EXPECT_EQ(yaws.size(), 180u);
  EXPECT_EQ(*yaws.begin(), 0);
  EXPECT_EQ(*yaws.rbegin(), 179);
  EXPECT_EQ(pitches.size(), 180u);
  EXPECT_EQ(*pitches.begin(), -90);
  EXPECT_EQ(*pitches.rbegin(), 89);
  EXPECT_EQ(Score, -125L * 20000);
}

// Fading bricks hold the new field back: the rebuild waits until the last
// hit brick has faded out, so that the player sees it go.
TEST_F(Collision, NewFieldIsAskedForOnceTheLastBrickHasFaded) {
  CollisionDetection();
  EXPECT_EQ(keys['S'], 0) << "a full field";

  KeepOnly({kMiddle});
  const brick_t& b = Bricks[kMiddle];
  HoldBall(b.x, b.y, b.z, kStill);
  CollisionDetection();
  ASSERT_EQ(b.gone, 1);
  EXPECT_EQ(keys['S'], 0) << "the last brick was in play when the field was counted";

  HoldBall(0, 0, -80, kStill);
  CollisionDetection();
  EXPECT_EQ(keys['S'], 0) << "the last brick is still fading";

  Bricks[kMiddle].fall = 0;  // the fade has ended
  CollisionDetection();
  EXPECT_EQ(keys['S'], 1) << "the field is empty; the paddle does not count";
}

TEST_F(Collision, KnockedOutFieldIsRebuiltAfterItsFade) {
  for (int i = 0; i < Paddle; i++) {
    Bricks[i].gone = 1;
    Bricks[i].fall = 1;
    Bricks[i].A = 255;
  }
  HoldBall(0, 0, -80, kStill);
  CollisionDetection();
  EXPECT_EQ(keys['S'], 0);
  EXPECT_EQ(Score, 0);
  for (int i = 0; i < Paddle; i++) Bricks[i].fall = 0;
  CollisionDetection();
  EXPECT_EQ(keys['S'], 1);
}

}  // namespace
