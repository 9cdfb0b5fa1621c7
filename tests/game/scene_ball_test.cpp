// What the ball renderer sends to the board: the half of the mesh that faces
// the camera, without triangles too close to the eye.
#include <algorithm>
#include <set>

#include "render/ball_render.h"
#include "tests/game/scene_fixture.h"

namespace {

// Indices into Ball.Tris of the recorded triangles, each matched vertex for
// vertex (order kept) against the ball's projected mesh; a recorded
// triangle that is no mesh triangle fails.
std::vector<int> DrawBall(std::vector<BoardCall>* recorded = nullptr) {
  GrVertex p[26];
  for (int i = 0; i < 26; i++) {
    const GrVertex& m = Ball.Verts[i];
    p[i] = Projected(m.x + Ball.eye.x, m.y + Ball.eye.y, m.z + Ball.eye.z);
  }
  std::vector<BoardCall> tris = RecordCalls(RenderBall, BoardCall::kTriangle);
  std::vector<int> drawn;
  for (const BoardCall& t : tris) {
    std::vector<GrVertex> corners = Vertices(t);
    int found = -1;
    for (int k = 0; k < 48 && found < 0; k++) {
      bool same = true;
      for (int c = 0; c < 3; c++) {
        const GrVertex& v = corners[c];
        const GrVertex& e = p[Ball.Tris[k][c]];
        const GrVertex& m = Ball.Verts[Ball.Tris[k][c]];
        same = same && v.x == e.x && v.y == e.y && v.z == e.z && v.oow == e.oow &&
               v.ooz == e.ooz && v.r == m.r && v.g == m.g && v.b == m.b && v.a == m.a;
      }
      if (same) found = k;
    }
    EXPECT_GE(found, 0) << "a drawn triangle is not one of the ball's";
    drawn.push_back(found);
  }
  if (recorded) *recorded = tris;
  return drawn;
}

void PlaceBall(float x, float y, float z) {
  Ball.eye.x = x;
  Ball.eye.y = y;
  Ball.eye.z = z;
}

bool UsesVertex(int t, int v) {
  return Ball.Tris[t][0] == v || Ball.Tris[t][1] == v || Ball.Tris[t][2] == v;
}

// Seen from (0, 0, -512) the ball at its serve point shows the 24 triangles
// whose outer side faces -z, with its poles either side of the centre.
TEST_F(SceneTest, BallShowsItsFrontHalf) {
  std::vector<BoardCall> tris;
  std::vector<int> drawn = DrawBall(&tris);
  ASSERT_EQ(drawn.size(), 24u);
  EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 24u);
  for (int t : drawn) {
    ASSERT_GE(t, 0);
    const GrVertex& a = Ball.Verts[Ball.Tris[t][0]];
    const GrVertex& b = Ball.Verts[Ball.Tris[t][1]];
    const GrVertex& c = Ball.Verts[Ball.Tris[t][2]];
    // The mesh winds inwards: the outer normal is (c - a) x (b - a).
    float nz = (c.x - a.x) * (b.y - a.y) - (c.y - a.y) * (b.x - a.x);
    EXPECT_LT(nz, 0) << "triangle " << t << " faces away from the eye";
  }
  bool pole0 = false, pole25 = false;
  for (size_t i = 0; i < drawn.size(); i++)
    for (int c = 0; c < 3; c++) {
      int v = Ball.Tris[drawn[i]][c];
      const GrVertex s = Vertices(tris[i])[c];
      if (v == 0) {
        pole0 = true;
        EXPECT_EQ(s.x, 302.625f);
        EXPECT_EQ(s.y, 240.0f);
      }
      if (v == 25) {
        pole25 = true;
        EXPECT_EQ(s.x, 337.375f);
        EXPECT_EQ(s.y, 240.0f);
      }
    }
  EXPECT_TRUE(pole0);
  EXPECT_TRUE(pole25);
}

struct NearCase {
  float yaw;      // 0: the eye looks along +z at vertex 15; -90: along +x at pole 0
  int nearest;    // the vertex nearest to the eye, 8 units in front of the centre
  float depth;    // view depth of the ball's centre
  int drawn;      // triangles at the nearest vertex that are drawn
};

void PrintTo(const NearCase& c, std::ostream* os) {
  *os << "vertex " << c.nearest << " with the centre at depth " << c.depth;
}

class BallNear : public SceneTest, public ::testing::WithParamInterface<NearCase> {};

// At a depth of exactly 1 the triangles at the nearest vertex are still
// drawn; closer, every one of them goes. Vertex 15
// comes second or third in its triangles, pole 0 first.
TEST_P(BallNear, TrianglesCloserThanOneUnitAreLeftOut) {
  const NearCase& c = GetParam();
  if (c.yaw == 0) {
    PlaceEye(0, 0, -512, 0, 0);
    PlaceBall(0, 0, -512 + c.depth);
  } else {
    PlaceEye(-512, 0, -40, c.yaw, 0);
    PlaceBall(-512 + c.depth, 0, -40);
  }
  std::vector<BoardCall> tris;
  std::vector<int> drawn = DrawBall(&tris);
  int nearest = 0;
  for (int t : drawn) nearest += UsesVertex(t, c.nearest);
  for (const BoardCall& t : tris)
    for (const GrVertex& v : Vertices(t)) EXPECT_GE(v.z, 1.0f);
  EXPECT_EQ(nearest, c.drawn);
}

INSTANTIATE_TEST_SUITE_P(Depths, BallNear,
                         ::testing::Values(NearCase{0, 15, 9.0f, 6}, NearCase{0, 15, 8.99f, 0},
                                           NearCase{-90, 0, 9.0f, 8},
                                           NearCase{-90, 0, 8.99f, 0}));

// A triangle seen exactly edge-on is drawn: here triangle 0, (0, 1, 2), is
// laid along the x axis through the centre, level with the eye.
TEST_F(SceneTest, EdgeOnBallTriangleIsDrawn) {
  ASSERT_EQ(Ball.Tris[0][0], 0);
  ASSERT_EQ(Ball.Tris[0][1], 1);
  ASSERT_EQ(Ball.Tris[0][2], 2);
  Ball.Verts[1].x = -4;
  Ball.Verts[1].y = Ball.Verts[1].z = 0;
  Ball.Verts[2].x = 4;
  Ball.Verts[2].y = Ball.Verts[2].z = 0;
  std::vector<int> drawn = DrawBall();
  EXPECT_NE(std::find(drawn.begin(), drawn.end(), 0), drawn.end());
}

// Behind the eye every depth is negative: nothing is drawn.
TEST_F(SceneTest, BallBehindTheEyeDrawsNothing) {
  PlaceBall(0, 0, -600);
  EXPECT_TRUE(DrawBall().empty());
  PlaceEye(0, 0, -512, 180, 0);  // turned round, the ball is in front again
  EXPECT_EQ(DrawBall().size(), 24u);
}

}  // namespace
