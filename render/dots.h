#pragma once
void RenderDots(void);  // the six guide lines from the ball to the walls
