// Placeholder.
#include "render/bricks_render.h"
const int Faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0}, {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 0, 3, 7}};
void RenderBricks(void) {}
void QuickSort(int*, float*, int, int) {}
int RenderCube(GrVertex*, int) { return 1; }
