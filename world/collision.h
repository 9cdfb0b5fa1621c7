#pragma once
// Settles the ball's contacts with the bricks, the paddle and the arena
// walls after the ball step; scores; serves a lost ball; asks for a new
// field (keys['S'] = 1) when the field is empty.
void CollisionDetection(void);
