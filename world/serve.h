// Sends the ball off at the serve speed along the given yaw and pitch.
#pragma once

// Sets Ball.eye.yaw and pitch to the angles (degrees) and the velocity to
// 60 units per second along them: dx from the yaw, the rest split between
// dz and dy by the pitch.
void LaunchBall(float yaw, float pitch);
