// What the brick renderer sends to the board: the room seen from inside,
// the boxes' visible faces from the farthest box to the nearest, the fade
// of cleared bricks and the corner cache.
#include <algorithm>
#include <map>
#include <numeric>
#include <random>
#include <set>

#include "render/bricks_render.h"
#include "tests/game/scene_fixture.h"

namespace {

const int kRoom = 145;

// The eight corners of box n (0..144, or kRoom) as the renderer must draw
// them: world corners projected, with the box's colour and opacity.
void ExpectedCorners(int n, GrVertex out[8]) {
  const brick_t& b = Bricks[n];
  for (int k = 0; k < 8; k++) {
    float x, y, z;
    if (n == Paddle) {
      bool maxx = k == 1 || k == 2 || k == 5 || k == 6;
      bool maxy = k == 0 || k == 1 || k == 4 || k == 5;
      x = b.x + (maxx ? b.Maxx : b.Minx);
      y = b.y + (maxy ? b.Maxy : b.Miny);
      z = b.z + (k >= 4 ? b.Maxz : b.Minz);
    } else {
      const GrVertex& w = BrickVerts[b.Verts[k]];
      x = w.x;
      y = w.y;
      z = w.z;
    }
    out[k] = Projected(x, y, z);
    if (n == kRoom) {
      out[k].r = out[k].g = out[k].b = (float)(32 * k + 31);
    } else {
      out[k].r = b.R;
      out[k].g = b.G;
      out[k].b = b.B;
    }
    out[k].a = b.A;
  }
}

bool SameVertex(const GrVertex& a, const GrVertex& b) {
  return a.x == b.x && a.y == b.y && a.z == b.z && a.oow == b.oow && a.r == b.r &&
         a.g == b.g && a.b == b.b && a.a == b.a;
}

bool SameTriangle(const BoardCall& t, const GrVertex& a, const GrVertex& b, const GrVertex& c) {
  const BoardCall::Triangle& v = t.Get<BoardCall::Triangle>();
  return SameVertex(v.a, a) && SameVertex(v.b, b) && SameVertex(v.c, c);
}

// The face of the box with corners c that the triangle pair draws, as
// (F0, F1, F2) then (F2, F3, F0); -1 for none.
int MatchingFace(const BoardCall& t0, const BoardCall& t1, const GrVertex c[8]) {
  for (int f = 0; f < 6; f++) {
    const int* F = Faces[f];
    if (SameTriangle(t0, c[F[0]], c[F[1]], c[F[2]]) && SameTriangle(t1, c[F[2]], c[F[3]], c[F[0]]))
      return f;
  }
  return -1;
}

struct DrawnFace {
  int box, face;
};

// Attributes each pair of recorded triangles to the box face that it
// draws; a pair that matches no face fails.
std::vector<DrawnFace> MatchFaces(const std::vector<BoardCall>& tris) {
  static GrVertex corners[146][8];
  for (int n = 0; n <= kRoom; n++) ExpectedCorners(n, corners[n]);
  std::vector<DrawnFace> faces;
  EXPECT_EQ(tris.size() % 2, 0u);
  for (size_t i = 0; i + 1 < tris.size(); i += 2) {
    DrawnFace found{-1, -1};
    for (int n = 0; n <= kRoom && found.box < 0; n++) {
      int f = MatchingFace(tris[i], tris[i + 1], corners[n]);
      if (f >= 0) found = {n, f};
    }
    EXPECT_GE(found.box, 0) << "triangles " << i << " and " << i + 1 << " draw no box face";
    faces.push_back(found);
  }
  return faces;
}

std::vector<DrawnFace> DrawBricks() {
  return MatchFaces(RecordCalls(RenderBricks, BoardCall::kTriangle));
}

// Faces of box n that the eye must see: from outside for a box, from inside
// for the room, and only while all four corners lie in front of the eye.
std::set<int> VisibleFaces(int n) {
  const brick_t& b = Bricks[n];
  const float lo[3] = {b.x + b.Minx, b.y + b.Miny, b.z + b.Minz};
  const float hi[3] = {b.x + b.Maxx, b.y + b.Maxy, b.z + b.Maxz};
  const float eye[3] = {Camera.x, Camera.y, Camera.z};
  // Face -> axis and side (true: the high side).
  const int axis[6] = {2, 2, 1, 1, 0, 0};
  const bool high[6] = {false, true, true, false, true, false};
  GrVertex c[8];
  ExpectedCorners(n, c);
  std::set<int> seen;
  for (int f = 0; f < 6; f++) {
    int a = axis[f];
    bool outside = high[f] ? eye[a] > hi[a] : eye[a] < lo[a];
    bool inside = high[f] ? eye[a] < hi[a] : eye[a] > lo[a];
    bool front = true;
    for (int k = 0; k < 4; k++) front = front && c[Faces[f][k]].z > 0;
    if (front && (n == kRoom ? inside : outside)) seen.insert(f);
  }
  return seen;
}

struct EyeCase {
  float x, y, z, yaw, pitch;
  float paddle_x, paddle_y;
};

void PrintTo(const EyeCase& e, std::ostream* os) {
  *os << "eye (" << e.x << ", " << e.y << ", " << e.z << ") yaw " << e.yaw << " pitch " << e.pitch;
}

class BrickFaces : public SceneTest, public ::testing::WithParamInterface<EyeCase> {};

// Every box shows exactly the faces that turn towards the eye, the room is
// drawn first, and the boxes follow from the farthest to the nearest.
TEST_P(BrickFaces, VisibleFacesFarthestFirst) {
  const EyeCase& e = GetParam();
  PlaceEye(e.x, e.y, e.z, e.yaw, e.pitch);
  Bricks[Paddle].x = e.paddle_x;
  Bricks[Paddle].y = e.paddle_y;
  std::vector<DrawnFace> drawn = DrawBricks();

  std::vector<int> boxes;  // boxes in drawing order, one entry per box
  std::map<int, std::set<int>> faces;
  for (const DrawnFace& d : drawn) {
    ASSERT_GE(d.box, 0);
    if (boxes.empty() || boxes.back() != d.box) {
      ASSERT_EQ(faces.count(d.box), 0u) << "box " << d.box << " drawn in two parts";
      boxes.push_back(d.box);
    }
    faces[d.box].insert(d.face);
  }
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), kRoom);
  for (int n = 0; n <= kRoom; n++) EXPECT_EQ(faces[n], VisibleFaces(n)) << "box " << n;

  float previous = INFINITY;
  for (size_t i = 1; i < boxes.size(); i++) {
    const brick_t& b = Bricks[boxes[i]];
    GrVertex ref = {};
    ref.x = b.x;
    ref.y = b.y;
    ref.z = b.z;
    TransformToView(&ref);
    EXPECT_LE(ref.z, previous) << "box " << boxes[i] << " drawn before a farther one";
    previous = ref.z;
  }
}

INSTANTIATE_TEST_SUITE_P(Eyes, BrickFaces,
                         ::testing::Values(EyeCase{0, 0, -512, 0, 0, 0, 0},
                                           EyeCase{100, 80, -400, 14, -11, 30, 30},
                                           EyeCase{-20, 10, -150, -5, 3, -40, -30},
                                           EyeCase{0, 120, -40, 0, 270, 0, 0},
                                           EyeCase{10, -20, -100, 20, 5, 0, 0}));

// The preset views, several with the eye in the plane of a layer of faces.
std::vector<EyeCase> PresetEyes() {
  std::vector<EyeCase> eyes;
  for (int row = 4; row < 22; row++) {
    const int* v = CameraViews[row];
    eyes.push_back(EyeCase{(float)v[0], (float)v[1], (float)v[2], (float)v[3], (float)v[4], 0, 0});
  }
  return eyes;
}

INSTANTIATE_TEST_SUITE_P(Presets, BrickFaces, ::testing::ValuesIn(PresetEyes()));

// From behind the paddle on the field's axis: bricks show their low z faces
// and never a high z face; the room its far and side walls, not its near one.
TEST_F(SceneTest, FacesSeenFromBehindThePaddle) {
  std::vector<DrawnFace> drawn = DrawBricks();
  std::set<int> room, lowz;
  for (const DrawnFace& d : drawn) {
    if (d.box == kRoom) room.insert(d.face);
    if (d.box < 144) {
      EXPECT_NE(d.face, 1) << "high z face of brick " << d.box;
    }
    if (d.box < 144 && d.face == 0) lowz.insert(d.box);
  }
  EXPECT_EQ(room, (std::set<int>{1, 2, 3, 4, 5}));
  EXPECT_EQ(lowz.size(), 144u);
}

struct CubeCase {
  float eye_x, eye_y, eye_z;
  int corner;  // corner of Verts whose depth is changed, -1 for none
  float z;
  int inside;
  std::set<int> faces;
};

void PrintTo(const CubeCase& c, std::ostream* os) {
  *os << "eye (" << c.eye_x << ", " << c.eye_y << ", " << c.eye_z << ") corner " << c.corner
      << " at depth " << c.z << (c.inside ? " inside" : " outside");
}

class CubeFaces : public SceneTest, public ::testing::WithParamInterface<CubeCase> {};

// Brick 0 drawn alone: a face with a corner at or behind the eye plane is
// dropped whole while the box's other faces are drawn as before, and a face
// seen exactly edge-on is drawn neither from outside nor from inside.
TEST_P(CubeFaces, NearAndFacingTests) {
  const CubeCase& c = GetParam();
  PlaceEye(c.eye_x, c.eye_y, c.eye_z, 0, 0);
  GrVertex Verts[8];
  ExpectedCorners(0, Verts);
  if (c.corner >= 0) Verts[c.corner].z = c.z;
  std::vector<BoardCall> tris =
      RecordCalls([&] { RenderCube(Verts, c.inside); }, BoardCall::kTriangle);
  std::set<int> drawn;
  for (size_t i = 0; i + 1 < tris.size(); i += 2) {
    int f = MatchingFace(tris[i], tris[i + 1], Verts);
    if (f >= 0) drawn.insert(f);
  }
  EXPECT_EQ(tris.size(), 2 * drawn.size());
  EXPECT_EQ(drawn, c.faces);
}

// From (100, 100, -200) brick 0 turns its low z, high y and high x faces to
// the eye; corner 1 belongs to those three (as their F0, F1 and F2), corner 2
// to low z, low y and high x (as F3 of high x), corner 6 to high z, low y
// and high x. From (-32, -100, -300) the eye lies in the plane of its high x face.
INSTANTIATE_TEST_SUITE_P(
    Corners, CubeFaces,
    ::testing::Values(CubeCase{100, 100, -200, -1, 0, 0, {0, 2, 4}},
                      CubeCase{100, 100, -200, -1, 0, 1, {1, 3, 5}},
                      CubeCase{100, 100, -200, 1, 0.0f, 0, {}},
                      CubeCase{100, 100, -200, 1, -1.0f, 0, {}},
                      CubeCase{100, 100, -200, 1, 0.001f, 0, {0, 2, 4}},
                      CubeCase{100, 100, -200, 2, 0.0f, 0, {2}},
                      CubeCase{100, 100, -200, 6, 0.0f, 0, {0, 2}},
                      CubeCase{100, 100, -200, 6, 0.0f, 1, {5}},
                      CubeCase{-32, -100, -300, -1, 0, 0, {0, 3}},
                      CubeCase{-32, -100, -300, -1, 0, 1, {1, 2, 5}}));

// Opacity at which box n is drawn, or -1 when it is not drawn.
float DrawnOpacity(const std::vector<BoardCall>& tris, const std::vector<DrawnFace>& faces,
                   int n) {
  for (size_t i = 0; i < faces.size(); i++)
    if (faces[i].box == n) return tris[2 * i].Get<BoardCall::Triangle>().a.a;
  return -1;
}

std::vector<float> FadeFrames(int brick, int frames) {
  std::vector<float> seen;
  for (int i = 0; i < frames; i++) {
    std::vector<BoardCall> tris = RecordCalls(RenderBricks, BoardCall::kTriangle);
    seen.push_back(DrawnOpacity(tris, MatchFaces(tris), brick));
  }
  return seen;
}

void StartFade(int n) {
  Bricks[n].gone = 1;
  Bricks[n].fall = 1;
  Bricks[n].A = 255;
}

// A cleared brick is drawn at 250, 245, ... 5 in 50 running frames and is
// gone from the 51st.
TEST_F(SceneTest, ClearedBrickFadesOutInFiftyFrames) {
  StartFade(0);
  std::vector<float> seen = FadeFrames(0, 52);
  for (int i = 0; i < 50; i++) EXPECT_EQ(seen[i], 250.0f - 5 * i) << "frame " << i;
  EXPECT_EQ(seen[50], -1.0f);
  EXPECT_EQ(seen[51], -1.0f);
  EXPECT_EQ(Bricks[0].A, 0.0f);
  EXPECT_EQ(Bricks[0].fall, 0);
  EXPECT_EQ(Bricks[0].gone, 1);
}

// While paused a fading brick keeps its opacity and is still drawn; the fade
// goes on where it stopped.
TEST_F(SceneTest, PauseHoldsTheFade) {
  StartFade(5);
  FadeFrames(5, 3);
  Pause = 1;
  EXPECT_EQ(FadeFrames(5, 3), (std::vector<float>{240, 240, 240}));
  Pause = 0;
  EXPECT_EQ(FadeFrames(5, 2), (std::vector<float>{235, 230}));
}

// A hidden brick is not drawn, but its fade still runs.
TEST_F(SceneTest, HiddenBrickFadesUndrawn) {
  StartFade(7);
  Bricks[7].vis = 0;
  EXPECT_EQ(FadeFrames(7, 2), (std::vector<float>{-1, -1}));
  EXPECT_EQ(Bricks[7].A, 245.0f);
  EXPECT_EQ(Bricks[7].fall, 1);
}

// With every field brick cleared only the room and the paddle are drawn.
TEST_F(SceneTest, EmptyFieldDrawsRoomAndPaddle) {
  for (int n = 0; n < 144; n++) {
    Bricks[n].gone = 1;
    Bricks[n].fall = 0;
    Bricks[n].A = 0;
  }
  std::set<int> boxes;
  for (const DrawnFace& d : DrawBricks()) boxes.insert(d.box);
  EXPECT_EQ(boxes, (std::set<int>{Paddle, kRoom}));
  EXPECT_EQ(LatticeProjections, 0);
}

// Each lattice corner is projected at most once per frame, whatever the view:
// all 245 with the whole block in play, fewer when only part of it is drawn.
TEST_F(SceneTest, CornerCacheProjectsEachLatticeCornerOnce) {
  for (const auto& row : CameraViews) {
    PlaceEye(row[0], row[1], row[2], row[3], row[4]);
    RenderBricks();
    EXPECT_EQ(LatticeProjections, 245);
  }
  for (int n = 0; n < 144; n++)
    if (n % 4 != 0) Bricks[n].vis = 0;  // only layer 0 stays: 7 x 7 x 2 corners
  RenderBricks();
  EXPECT_EQ(LatticeProjections, 98);
  // Nothing is kept from frame to frame: a moved camera gets freshly
  // projected corners, a moved paddle corners from its new place.
  PlaceEye(10, 0, -400, 0, 0);
  Bricks[Paddle].x = 20;
  Bricks[Paddle].y = -12;
  std::set<int> boxes;
  for (const DrawnFace& d : DrawBricks()) boxes.insert(d.box);
  EXPECT_EQ(boxes.count(Paddle), 1u);
  EXPECT_EQ(boxes.count(-1), 0u);
}

// Sorting of the depth keys: descending, with the indices moved alongside.
TEST(QuickSort, SortsKeysDescendingWithTheirIndices) {
  std::mt19937 gen(7);
  std::uniform_real_distribution<float> depth(-600, 600);
  std::vector<std::vector<float>> cases = {
      {1}, {1, 2}, {2, 1}, {3, 3, 3, 3}, {1, 2, 3, 4, 5, 6}, {6, 5, 4, 3, 2, 1}, {5, 1, 5, 1, 5}};
  std::vector<float> many(145), coarse(145);
  for (int i = 0; i < 145; i++) {
    many[i] = depth(gen);
    coarse[i] = (float)(i % 7);  // many equal keys, as a block seen square on
  }
  cases.push_back(many);
  cases.push_back(coarse);
  for (const std::vector<float>& keys : cases) {
    std::vector<float> z = keys;
    std::vector<int> order(keys.size());
    std::iota(order.begin(), order.end(), 0);
    QuickSort(order.data(), z.data(), 0, (int)keys.size() - 1);
    EXPECT_TRUE(std::is_sorted(z.rbegin(), z.rend()));
    std::vector<int> seen = order;
    std::sort(seen.begin(), seen.end());
    for (size_t i = 0; i < keys.size(); i++) {
      EXPECT_EQ(seen[i], (int)i);
      EXPECT_EQ(z[i], keys[order[i]]);
    }
  }
}

}  // namespace
