// Placeholder.
#include "world/bricks.h"
brick_t Bricks[146];
GrVertex BrickVerts[261];
int Paddle, Level;
void InitBricks(void) {}
