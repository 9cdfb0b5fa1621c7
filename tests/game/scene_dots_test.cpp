// What the guide lines send to the board: one line from each wall to the
// ball, red at the wall fading to clear cyan at the ball, dropped whole when
// an end is behind the eye or off the screen.
#include <array>

#include "render/dots.h"
#include "tests/game/scene_fixture.h"

namespace {

// Wall ends in drawing order for a ball at (x, y, z).
std::vector<std::array<float, 3>> WallEnds(float x, float y, float z) {
  return {{x, y, 63.9f}, {x, y, -143.9f}, {63.9f, y, z},
          {-63.9f, y, z}, {x, -63.9f, z}, {x, 63.9f, z}};
}

struct DotsCase {
  const char* what;
  float eye_x, eye_y, eye_z, yaw, pitch;
  float ball_x, ball_y, ball_z;
  std::vector<int> walls;  // the lines drawn, as indices into WallEnds
};

void PrintTo(const DotsCase& c, std::ostream* os) { *os << c.what; }

class GuideLines : public SceneTest, public ::testing::WithParamInterface<DotsCase> {};

TEST_P(GuideLines, DrawsTheLinesWithBothEndsOnScreen) {
  const DotsCase& c = GetParam();
  PlaceEye(c.eye_x, c.eye_y, c.eye_z, c.yaw, c.pitch);
  Ball.eye.x = c.ball_x;
  Ball.eye.y = c.ball_y;
  Ball.eye.z = c.ball_z;
  std::vector<BoardCall> lines = RecordCalls(RenderDots, BoardCall::kLine);
  ASSERT_EQ(lines.size(), c.walls.size()) << c.what;
  GrVertex ball = Projected(c.ball_x, c.ball_y, c.ball_z);
  auto ends = WallEnds(c.ball_x, c.ball_y, c.ball_z);
  for (size_t i = 0; i < lines.size(); i++) {
    const GrVertex& wall = lines[i].Get<BoardCall::Line>().v1;
    const GrVertex& centre = lines[i].Get<BoardCall::Line>().v2;
    GrVertex expected = Projected(ends[c.walls[i]][0], ends[c.walls[i]][1], ends[c.walls[i]][2]);
    EXPECT_EQ(wall.x, expected.x) << c.what << ", line " << i;
    EXPECT_EQ(wall.y, expected.y) << c.what << ", line " << i;
    EXPECT_EQ(wall.oow, expected.oow) << c.what << ", line " << i;
    EXPECT_EQ(centre.x, ball.x);
    EXPECT_EQ(centre.y, ball.y);
    EXPECT_EQ(centre.oow, ball.oow);
    EXPECT_EQ(wall.r, 255);
    EXPECT_EQ(wall.g, 0);
    EXPECT_EQ(wall.b, 0);
    EXPECT_EQ(wall.a, 255);
    EXPECT_EQ(centre.r, 0);
    EXPECT_EQ(centre.g, 255);
    EXPECT_EQ(centre.b, 255);
    EXPECT_EQ(centre.a, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Views, GuideLines,
    ::testing::Values(
        DotsCase{"serve point from behind the paddle", 0, 0, -512, 0, 0, 0, 0, -40,
                 {0, 1, 2, 3, 4, 5}},
        DotsCase{"camera riding with the ball", 0, 0, -40, 30, 10, 0, 0, -40, {}},
        DotsCase{"ball behind the eye", 0, 0, 0, 0, 0, 0, 0, -40, {}},
        DotsCase{"ball centre on the right screen edge", 0, 0, -512, 0, 0, 160, 0, 0, {}},
        DotsCase{"ball centre just inside the right edge", 0, 0, -512, 0, 0, 159.96875f, 0, 0,
                 {0, 2, 3, 4, 5}},
        DotsCase{"high x wall end behind the eye", 60, 0, -40, 90, 0, -50, 0, -40, {3}},
        DotsCase{"high y wall end behind the eye", 0, 60, -40, 0, 270, 0, -20, -40, {4}}));

// From behind the paddle the side lines start where the walls project.
TEST_F(SceneTest, GuideLineStartsAtTheServePoint) {
  std::vector<BoardCall> lines = RecordCalls(RenderDots, BoardCall::kLine);
  ASSERT_EQ(lines.size(), 6u);
  const float starts[6][2] = {{320, 240},     {320, 240},     {458.625f, 240},
                              {181.375f, 240}, {320, 101.375f}, {320, 378.625f}};
  for (int i = 0; i < 6; i++) {
    const BoardCall::Line& line = lines[i].Get<BoardCall::Line>();
    EXPECT_EQ(line.v1.x, starts[i][0]) << "line " << i;
    EXPECT_EQ(line.v1.y, starts[i][1]) << "line " << i;
    EXPECT_EQ(line.v2.x, 320.0f);
    EXPECT_EQ(line.v2.y, 240.0f);
  }
}

}  // namespace
