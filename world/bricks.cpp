// The one field layout: a 6 by 6 by 4 block of cubes of side 16 on a shared
// corner lattice, the paddle near the low z wall and the arena box around
// them. Every start and every restart builds the same field.
#include "world/bricks.h"

brick_t Bricks[146];
GrVertex BrickVerts[261];
int Paddle, Level;

namespace {

const int kColumns = 6;  // X and Y of the block
const int kLayers = 4;   // Z of the block
const int kLatticeSide = kColumns + 1;
const int kLatticeDepth = kLayers + 1;
const int kFirstPaddleCorner = kLatticeSide * kLatticeSide * kLatticeDepth;  // 245
const int kFirstArenaCorner = kFirstPaddleCorner + 8;                        // 253

// Colours of the field by the colour counter; a counter of 7 or more is grey.
const float kBrickColours[7][3] = {
    {192, 0, 0},    // red
    {0, 192, 0},    // green
    {0, 0, 192},    // blue
    {192, 192, 0},  // yellow
    {0, 192, 192},  // cyan
    {192, 0, 192},  // magenta
    {255, 64, 192}, // pink
};
const float kGrey = 64;

// The arena's corners, in corner order.
const float kArenaCorners[8][3] = {
    {-64, 64, -144}, {64, 64, -144}, {64, -64, -144}, {-64, -64, -144},
    {-64, 64, 64},   {64, 64, 64},   {64, -64, 64},   {-64, -64, 64},
};

void SetPoint(GrVertex* v, float x, float y, float z) {
  v->x = x;
  v->y = y;
  v->z = z;
}

void SetBounds(brick_t* b, float minx, float miny, float minz, float maxx, float maxy,
               float maxz) {
  b->Minx = minx;
  b->Miny = miny;
  b->Minz = minz;
  b->Maxx = maxx;
  b->Maxy = maxy;
  b->Maxz = maxz;
}

void SetColour(brick_t* b, float r, float g, float bl) {
  b->R = r;
  b->G = g;
  b->B = bl;
}

void BuildLattice(void) {
  int n = 0;
  for (int i = 0; i < kLatticeSide; i++)
    for (int j = 0; j < kLatticeSide; j++)
      for (int k = 0; k < kLatticeDepth; k++)
        SetPoint(&BrickVerts[n++], i * 16.0f - 48, j * 16.0f - 48, k * 16.0f - 8);
  // BrickVerts[245..252] belong to the paddle: it moves, so its corners are
  // worked out from its bounds whenever it is drawn and these stay unset.
  for (int c = 0; c < 8; c++)
    SetPoint(&BrickVerts[kFirstArenaCorner + c], kArenaCorners[c][0], kArenaCorners[c][1],
             kArenaCorners[c][2]);
}

void BuildFieldBricks(void) {
  int n = 0;
  int colour = 0;
  for (int X = 0; X < kColumns; X++) {
    for (int Y = 0; Y < kColumns; Y++) {
      for (int Z = 0; Z < kLayers; Z++) {
        brick_t* b = &Bricks[n++];
        b->x = X * 16.0f - 40;
        b->y = Y * 16.0f - 40;
        b->z = Z * 16.0f;
        SetBounds(b, -8, -8, -8, 8, 8, 8);
        // Corners by the lattice index of the brick's low corner: one step
        // of k is 1, of j is 5, of i is 35.
        int low = X * 35 + Y * 5 + Z;
        const int corner[8] = {low + 5, low + 40, low + 35, low,
                               low + 6, low + 41, low + 36, low + 1};
        for (int c = 0; c < 8; c++) b->Verts[c] = corner[c];
        b->gone = 0;
        b->fall = 0;
        b->vis = 0;
        b->A = 127;
        bool onShell = X == 0 || X == kColumns - 1 || Y == 0 || Y == kColumns - 1 || Z == 0 ||
                       Z == kLayers - 1;
        if (b->A < 230 || onShell) b->vis = 1;
        if (colour >= 7) {
          SetColour(b, kGrey, kGrey, kGrey);
          colour = -1;
        } else {
          SetColour(b, kBrickColours[colour][0], kBrickColours[colour][1],
                    kBrickColours[colour][2]);
        }
        colour++;
      }
      // One more step per column, so that the colours run diagonally.
      colour++;
    }
  }
}

void BuildPaddle(void) {
  Paddle = kColumns * kColumns * kLayers;
  brick_t* b = &Bricks[Paddle];
  b->x = 0;
  b->y = 0;
  b->z = -128;
  SetBounds(b, -8, -8, -8, 8, 8, 8);
  b->A = 192;
  SetColour(b, 0, 0, 255);
  for (int c = 0; c < 8; c++) b->Verts[c] = kFirstPaddleCorner + c;
  b->vis = 1;
  b->gone = -1;
}

void BuildArena(void) {
  Level = Paddle + 1;
  brick_t* b = &Bricks[Level];
  b->x = 0;
  b->y = 0;
  b->z = 0;
  SetBounds(b, -64, -64, -144, 64, 64, 64);
  for (int c = 0; c < 8; c++) b->Verts[c] = kFirstArenaCorner + c;
  b->A = 255;
  SetColour(b, 128, 128, 128);
}

}  // namespace

void InitBricks(void) {
  BuildLattice();
  BuildFieldBricks();
  BuildPaddle();
  BuildArena();
}
