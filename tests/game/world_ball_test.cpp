// The ball as it is built for each new field: start position and serve, the
// 26-vertex mesh, its 48 triangles, the baked colours and the console lines.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/game/world_fixture.h"

namespace {

float Speed() { return std::sqrt(Ball.dx * Ball.dx + Ball.dy * Ball.dy + Ball.dz * Ball.dz); }

// A closing newline adds no empty entry, because getline fails at the end of the text; the size is
// the number of printed lines.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

TEST_F(WorldTest, BallStartsAtItsServePoint) {
  for (unsigned seed = 0; seed < 300; seed++) {
    qrt::srand(seed);
    InitBallCaptured();
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    EXPECT_EQ(Ball.eye.x, 0);
    EXPECT_EQ(Ball.eye.y, 0);
    EXPECT_EQ(Ball.eye.z, -40);
    EXPECT_EQ(Ball.eye.zoom, 1024);
    EXPECT_EQ(Ball.rad, 8);
    EXPECT_GE(Ball.eye.yaw, 45);
    EXPECT_LE(Ball.eye.yaw, 134);
    EXPECT_GE(Ball.eye.pitch, -90);
    EXPECT_LE(Ball.eye.pitch, 89);
    EXPECT_NEAR(Speed(), 60, 1e-4);
    // The depth speed is 60 sin(yaw) cos(pitch). The sine is positive from 45 to 134, but the
    // cosine reaches 0 at pitch -90, where rounding may leave a tiny negative.
    EXPECT_GE(Ball.dz, -1e-5);
    // The sideways speed is 60 cos(yaw), greatest at yaw 45: 60 * 0.70711 = 42.426.
    EXPECT_LE(std::fabs(Ball.dx), 42.43f);
  }
}

TEST_F(WorldTest, BallServeDrawsYawThenPitch) {
  // Seed 1 draws 41 then 18467: yaw 41 % 90 + 45, pitch 18467 % 180 - 90.
  qrt::srand(1);
  InitBallCaptured();
  // The two draws tell the order apart: taken the other way round they would give yaw 62 and pitch
  // -49.
  EXPECT_EQ(Ball.eye.yaw, 86);
  EXPECT_EQ(Ball.eye.pitch, 17);
  const double rad = std::numbers::pi / 180;
  EXPECT_NEAR(Ball.dx, 60 * std::cos(86 * rad), 1e-4);
  EXPECT_NEAR(Ball.dz, 60 * std::sin(86 * rad) * std::cos(17 * rad), 1e-4);
  EXPECT_NEAR(Ball.dy, 60 * std::sin(86 * rad) * std::sin(17 * rad), 1e-4);
}

TEST_F(WorldTest, ServeStraightDownLeavesNoDepthSpeed) {
  // The ball step's depth-speed floor takes care of this serve.
  LaunchBall(90, -90);
  EXPECT_NEAR(Ball.dz, 0, 1e-5);
  EXPECT_NEAR(Ball.dy, -60, 1e-4);
  EXPECT_NEAR(Ball.dx, 0, 1e-5);
}

// Vertex 0 is the pole at -x and 25 the one at +x. Between them lie three rings of eight, starting
// at 1, 9 and 17, each running from +y towards +z in steps of 45 degrees. Vertex 22 is five steps
// into the last ring, at 225 degrees, so y and z are both -4.
TEST_F(WorldTest, MeshVertices) {
  const float r = 5.656854f;  // 8 sin 45
  struct {
    int v;
    float x, y, z;
  } cases[] = {
      {0, -8, 0, 0},  {1, -r, r, 0},  {2, -r, 4, 4},  {3, -r, 0, r},  {5, -r, -r, 0},
      {7, -r, 0, -r}, {9, 0, 8, 0},   {11, 0, 0, 8},  {13, 0, -8, 0}, {15, 0, 0, -8},
      {17, r, r, 0},  {21, r, -r, 0}, {22, r, -4, -4}, {25, 8, 0, 0},
  };
  for (const auto& c : cases) {
    const GrVertex& v = Ball.Verts[c.v];
    SCOPED_TRACE(::testing::Message() << "vertex " << c.v);
    EXPECT_NEAR(v.x, c.x, 1e-5);
    EXPECT_NEAR(v.y, c.y, 1e-5);
    EXPECT_NEAR(v.z, c.z, 1e-5);
  }
  for (int v = 0; v < 26; v++) {
    const GrVertex& p = Ball.Verts[v];
    EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 8, 1e-5) << v;
  }
}

TEST_F(WorldTest, MeshTrianglesComeInHalfTurnPairs) {
  const int first[6][3] = {{0, 1, 2}, {25, 24, 23}, {1, 9, 10}, {24, 16, 15}, {1, 10, 2}, {24, 15, 23}};
  const int last[6][3] = {{0, 8, 1}, {25, 17, 24}, {8, 16, 9}, {17, 9, 16}, {8, 9, 1}, {17, 16, 24}};
  for (int t = 0; t < 6; t++)
    for (int k = 0; k < 3; k++) {
      EXPECT_EQ(Ball.Tris[t][k], first[t][k]) << "triangle " << t;
      EXPECT_EQ(Ball.Tris[42 + t][k], last[t][k]) << "triangle " << 42 + t;
    }
  // Taking an index from 25 swaps the poles and the outer rings and reverses the order around each
  // ring. That is a half turn, not a mirror image, so the partner keeps the same winding.
  for (int t = 0; t < 48; t += 2)
    for (int k = 0; k < 3; k++) EXPECT_EQ(Ball.Tris[t + 1][k], 25 - Ball.Tris[t][k]) << t;
}

TEST_F(WorldTest, MeshIsClosedAndWoundInwards) {
  // Every directed edge once and its reverse once: a closed surface with one
  // winding throughout.
  std::map<std::pair<int, int>, int> edges;
  for (int t = 0; t < 48; t++) {
    const int* tri = Ball.Tris[t];
    for (int k = 0; k < 3; k++) edges[{tri[k], tri[(k + 1) % 3]}]++;
    const GrVertex& a = Ball.Verts[tri[0]];
    const GrVertex& b = Ball.Verts[tri[1]];
    const GrVertex& c = Ball.Verts[tri[2]];
    float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
    float vx = c.x - a.x, vy = c.y - a.y, vz = c.z - a.z;
    float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    // The corner sum points from the ball's centre towards the triangle, so a negative product
    // means the normal points inwards. Triangle 0 gives about -543.
    float outward = nx * (a.x + b.x + c.x) + ny * (a.y + b.y + c.y) + nz * (a.z + b.z + c.z);
    EXPECT_LT(outward, 0) << "triangle " << t << " faces out";
  }
  EXPECT_EQ(edges.size(), 2u * 72);  // 72 edges (26 - 72 + 48 = 2), both directions
  for (const auto& [edge, count] : edges) {
    EXPECT_EQ(count, 1) << edge.first << "-" << edge.second;
    EXPECT_EQ(edges.count({edge.second, edge.first}), 1u) << edge.first << "-" << edge.second;
  }
}

// The expected levels rise linearly with the distance from (16, -16, -16), by about 7.97 per unit.
// Vertex 22 is nearest at 19.87 and vertex 2, opposite it, farthest at 35.62; they set the limits
// checked below.
TEST_F(WorldTest, MeshColoursShadeFromTheReferencePoint) {
  struct {
    int v;
    float level;
  } cases[] = {{13, 95.625f}, {22, 62.75f}, {0, 167.22f}, {2, 188.25f}};
  for (const auto& c : cases) EXPECT_NEAR(Ball.Verts[c.v].r, c.level, 0.01) << c.v;
  for (int v = 0; v < 26; v++) {
    const GrVertex& p = Ball.Verts[v];
    EXPECT_EQ(p.r, p.g) << v;
    EXPECT_EQ(p.b, 0) << v;
    EXPECT_EQ(p.a, 255) << v;
    EXPECT_GE(p.r, 62.75f - 0.01f) << v;
    EXPECT_LE(p.r, 188.25f + 0.01f) << v;
  }
}

TEST_F(WorldTest, BallConsoleLines) {
  std::vector<std::string> lines = Lines(InitBallCaptured());
  ASSERT_EQ(lines.size(), 16u + 26u);
  // The running total grows by 2 and then 4 in each of eight rounds: a pair at the poles, then
  // four triangles between the rings.
  const int counts[16] = {2, 6, 8, 12, 14, 18, 20, 24, 26, 30, 32, 36, 38, 42, 44, 48};
  for (int i = 0; i < 16; i++) EXPECT_EQ(lines[i], "Ball: Tri: " + std::to_string(counts[i]) + " ");
  // Searching backwards from position 0 can match only at the start, so this tests the prefix and
  // leaves the distance open.
  for (int v = 0; v < 26; v++)
    EXPECT_EQ(lines[16 + v].rfind("Ball: Vert: " + std::to_string(v) + " Dist: ", 0), 0u)
        << lines[16 + v];
  // From the reference point the offsets are 16, 8 and 16: 256 + 64 + 256 = 576, whose root is
  // exactly 24.
  EXPECT_EQ(lines[16 + 13], "Ball: Vert: 13 Dist: 24.000000 (0.000000 -8.000000 0.000000)");
  // The distance is the 32-bit square root of 1088; in double it would
  // print 32.984845.
  EXPECT_EQ(lines[16 + 0], "Ball: Vert: 0 Dist: 32.984844 (-8.000000 0.000000 0.000000)");
  EXPECT_EQ(lines[16 + 25], "Ball: Vert: 25 Dist: 24.000000 (8.000000 0.000000 0.000000)");
}

}  // namespace
