#pragma once
void RenderBall(void);  // the ball's 48 triangles, back faces culled
