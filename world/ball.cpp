// Placeholder.
#include "world/ball.h"
ball_t Ball;
void InitBall(void) {}
