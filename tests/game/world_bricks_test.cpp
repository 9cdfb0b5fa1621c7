// The field layout: the shared corner lattice, the 144 bricks with their
// colours, the paddle and the arena box, and the rebuild on a restart.
#include <gtest/gtest.h>

#include <cstring>

#include "world/bricks.h"

namespace {

// Which bound each corner takes, per axis: 0 the lower, 1 the upper.
const int kCornerUpper[8][3] = {
    {0, 1, 0}, {1, 1, 0}, {1, 0, 0}, {0, 0, 0},
    {0, 1, 1}, {1, 1, 1}, {1, 0, 1}, {0, 0, 1},
};

void ExpectCornersOnBounds(int index) {
  const brick_t& b = Bricks[index];
  for (int c = 0; c < 8; c++) {
    const GrVertex& v = BrickVerts[b.Verts[c]];
    SCOPED_TRACE(::testing::Message() << "record " << index << " corner " << c);
    EXPECT_EQ(v.x, b.x + (kCornerUpper[c][0] ? b.Maxx : b.Minx));
    EXPECT_EQ(v.y, b.y + (kCornerUpper[c][1] ? b.Maxy : b.Miny));
    EXPECT_EQ(v.z, b.z + (kCornerUpper[c][2] ? b.Maxz : b.Minz));
  }
}

void ExpectBounds(const brick_t& b, float minx, float miny, float minz, float maxx, float maxy,
                  float maxz) {
  EXPECT_EQ(b.Minx, minx);
  EXPECT_EQ(b.Miny, miny);
  EXPECT_EQ(b.Minz, minz);
  EXPECT_EQ(b.Maxx, maxx);
  EXPECT_EQ(b.Maxy, maxy);
  EXPECT_EQ(b.Maxz, maxz);
}

class BrickField : public ::testing::Test {
 protected:
  void SetUp() override { InitBricks(); }
};

TEST_F(BrickField, LatticePointsByIndex) {
  for (int i = 0; i <= 6; i++)
    for (int j = 0; j <= 6; j++)
      for (int k = 0; k <= 4; k++) {
        const GrVertex& v = BrickVerts[i * 35 + j * 5 + k];
        EXPECT_EQ(v.x, i * 16 - 48);
        EXPECT_EQ(v.y, j * 16 - 48);
        EXPECT_EQ(v.z, k * 16 - 8);
      }
}

TEST_F(BrickField, EveryFieldBrickIsACubeAtItsGridPlace) {
  for (int X = 0; X < 6; X++)
    for (int Y = 0; Y < 6; Y++)
      for (int Z = 0; Z < 4; Z++) {
        int i = X * 24 + Y * 4 + Z;
        const brick_t& b = Bricks[i];
        SCOPED_TRACE(::testing::Message() << "record " << i);
        EXPECT_EQ(b.x, X * 16 - 40);
        EXPECT_EQ(b.y, Y * 16 - 40);
        EXPECT_EQ(b.z, Z * 16);
        ExpectBounds(b, -8, -8, -8, 8, 8, 8);
        EXPECT_EQ(b.gone, 0);
        EXPECT_EQ(b.fall, 0);
        EXPECT_EQ(b.vis, 1);
        EXPECT_EQ(b.A, 127);
        ExpectCornersOnBounds(i);
      }
}

TEST_F(BrickField, NamedCornersOfTheFirstAndLastBrick) {
  EXPECT_EQ(Bricks[0].Verts[3], 0);
  EXPECT_EQ(Bricks[0].Verts[5], 41);
  EXPECT_EQ(BrickVerts[41].x, -32);
  EXPECT_EQ(BrickVerts[41].y, -32);
  EXPECT_EQ(BrickVerts[41].z, 8);
  EXPECT_EQ(Bricks[143].x, 40);
  EXPECT_EQ(Bricks[143].y, 40);
  EXPECT_EQ(Bricks[143].z, 48);
  EXPECT_EQ(Bricks[143].Verts[5], 244);
  EXPECT_EQ(BrickVerts[244].x, 48);
  EXPECT_EQ(BrickVerts[244].y, 48);
  EXPECT_EQ(BrickVerts[244].z, 56);
}

TEST_F(BrickField, ColoursRunThroughTheCounter) {
  // R red, G green, B blue, Y yellow, C cyan, M magenta, P pink, g grey; one
  // group per column of four. The counter skips one after each column and
  // falls back to red after grey, which moves grey around the block.
  const char* expected =
      "RGBY" "MPgR" "BYCM" "gRGB" "CMPg" "GBYC" "PgRG" "YCMP" "gRGB";
  struct Colour {
    char name;
    float r, g, b;
  };
  const Colour colours[] = {
      {'R', 192, 0, 0},   {'G', 0, 192, 0},    {'B', 0, 0, 192},     {'Y', 192, 192, 0},
      {'C', 0, 192, 192}, {'M', 192, 0, 192},  {'P', 255, 64, 192},  {'g', 64, 64, 64},
  };
  for (int i = 0; expected[i]; i++) {
    const Colour* want = nullptr;
    for (const Colour& c : colours)
      if (c.name == expected[i]) want = &c;
    SCOPED_TRACE(::testing::Message() << "record " << i << " should be " << expected[i]);
    EXPECT_EQ(Bricks[i].R, want->r);
    EXPECT_EQ(Bricks[i].G, want->g);
    EXPECT_EQ(Bricks[i].B, want->b);
  }
  // The rest of the block takes only colours of the table.
  for (int i = 0; i < 144; i++) {
    bool known = false;
    for (const Colour& c : colours)
      known |= Bricks[i].R == c.r && Bricks[i].G == c.g && Bricks[i].B == c.b;
    EXPECT_TRUE(known) << "record " << i;
  }
}

TEST_F(BrickField, PaddleRecord) {
  ASSERT_EQ(Paddle, 144);
  const brick_t& p = Bricks[Paddle];
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(p.y, 0);
  EXPECT_EQ(p.z, -128);
  ExpectBounds(p, -8, -8, -8, 8, 8, 8);
  EXPECT_EQ(p.A, 192);
  EXPECT_EQ(p.R, 0);
  EXPECT_EQ(p.G, 0);
  EXPECT_EQ(p.B, 255);
  EXPECT_EQ(p.gone, -1);
  EXPECT_EQ(p.vis, 1);
  for (int c = 0; c < 8; c++) {
    EXPECT_EQ(p.Verts[c], 245 + c);
    // The paddle's corners are worked out when it is drawn; its lattice
    // entries are never filled.
    const GrVertex& v = BrickVerts[245 + c];
    EXPECT_EQ(v.x, 0);
    EXPECT_EQ(v.y, 0);
    EXPECT_EQ(v.z, 0);
  }
}

TEST_F(BrickField, ArenaRecordFollowsThePaddle) {
  ASSERT_EQ(Level, 145);
  ASSERT_EQ(Level, Paddle + 1);
  const brick_t& w = Bricks[Level];
  EXPECT_EQ(w.x, 0);
  EXPECT_EQ(w.y, 0);
  EXPECT_EQ(w.z, 0);
  ExpectBounds(w, -64, -64, -144, 64, 64, 64);
  EXPECT_EQ(w.A, 255);
  EXPECT_EQ(w.R, 128);
  EXPECT_EQ(w.G, 128);
  EXPECT_EQ(w.B, 128);
  for (int c = 0; c < 8; c++) EXPECT_EQ(w.Verts[c], 253 + c);
  ExpectCornersOnBounds(Level);
}

TEST_F(BrickField, RestartPutsEverythingBackInPlay) {
  for (int i = 0; i < 144; i += 3) {
    Bricks[i].gone = 1;
    Bricks[i].fall = i % 2;
    Bricks[i].A = 40;
  }
  Bricks[Paddle].x = 56;
  Bricks[Paddle].y = -56;
  std::memset(BrickVerts, 0x7F, sizeof BrickVerts[0] * 245);
  Paddle = 0;
  Level = 0;

  InitBricks();

  EXPECT_EQ(Paddle, 144);
  EXPECT_EQ(Level, 145);
  for (int i = 0; i < 144; i++) {
    EXPECT_EQ(Bricks[i].gone, 0) << i;
    EXPECT_EQ(Bricks[i].fall, 0) << i;
    EXPECT_EQ(Bricks[i].A, 127) << i;
  }
  EXPECT_EQ(Bricks[Paddle].x, 0);
  EXPECT_EQ(Bricks[Paddle].y, 0);
  EXPECT_EQ(Bricks[Paddle].z, -128);
  EXPECT_EQ(BrickVerts[244].z, 56);
}

}  // namespace
