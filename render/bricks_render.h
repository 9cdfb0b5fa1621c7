// Drawing the arena box and the bricks, farthest first.
#pragma once
#include "platform/glide.h"

extern const int Faces[6][4];

void RenderBricks(void);
void QuickSort(int* order, float* order_z, int l, int r);  // descending
int RenderCube(GrVertex* Verts, int inside);
