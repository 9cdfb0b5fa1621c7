// Placeholder.
#include "render/ball_render.h"
void RenderBall(void) {}
