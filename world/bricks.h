// The brick field: 144 field bricks, the paddle and the arena box, with the
// corner lattice they share.
#pragma once
#include "board/glide.h"

struct brick_t {
  float x, y, z;
  int Verts[8];
  float Maxx, Maxy, Maxz;
  float Minx, Miny, Minz;
  float A, R, G, B;
  int gone;  // 0 in play, 1 cleared (fading or gone), -1 the paddle
  int fall;  // 1 while fading
  int vis;   // 1 takes part in drawing
};

extern brick_t Bricks[146];
extern GrVertex BrickVerts[261];
extern int Paddle;  // 144 after InitBricks
extern int Level;   // 145 after InitBricks: the arena box

void InitBricks(void);
