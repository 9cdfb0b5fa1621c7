// Placeholder.
#include "world/collision.h"
void CollisionDetection(void) {}
