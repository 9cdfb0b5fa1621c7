// Drawing the arena box and the bricks, farthest first.
#pragma once
#include "board/glide.h"

extern const int Faces[6][4];

// Lattice corners projected by the last RenderBricks call; the corner cache
// keeps it at 245 or fewer whatever the view (read by tests and benchmarks).
extern int LatticeProjections;

void RenderBricks(void);
void QuickSort(int* order, float* order_z, int l, int r);  // descending
int RenderCube(GrVertex* Verts, int inside);
