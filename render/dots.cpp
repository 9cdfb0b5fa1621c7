// The guide lines: from the ball's centre one line runs to each of the six
// walls of the arena, opaque red at the wall fading to clear cyan at the ball.
#include "render/dots.h"

#include "render/view.h"
#include "records/game_state.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {

// Wall ends stop this far inside the walls.
const float kInset = 0.1f;

bool OnScreen(const GrVertex* v) {
  return v->x > 0 && v->x < wWidth && v->y > 0 && v->y < wHeight;
}

}  // namespace

void RenderDots(void) {
  GrVertex Cent = {};
  GrVertex PntV = {};
  Cent.r = 0;
  Cent.g = 255;
  Cent.b = 255;
  Cent.a = 0;
  PntV.r = 255;
  PntV.g = 0;
  PntV.b = 0;
  PntV.a = 255;

  const view_t* eye = &Ball.eye;
  Cent.x = eye->x;
  Cent.y = eye->y;
  Cent.z = eye->z;
  ProjectVertex(&Cent);
  // A ball behind the eye, at the eye (the camera riding with it) or off
  // the screen gets no lines at all.
  if (!(Cent.z > 0) || !OnScreen(&Cent)) return;

  // The arena's reference point is the origin: its bounds are its walls.
  const brick_t* W = &Bricks[Level];
  const float ends[6][3] = {
      {eye->x, eye->y, W->Maxz - kInset},  // high z, behind the bricks
      {eye->x, eye->y, W->Minz + kInset},  // low z, behind the paddle
      {W->Maxx - kInset, eye->y, eye->z},  // high x
      {W->Minx + kInset, eye->y, eye->z},  // low x
      {eye->x, W->Miny + kInset, eye->z},  // low y
      {eye->x, W->Maxy - kInset, eye->z},  // high y
  };
  for (const auto& end : ends) {
    PntV.x = end[0];
    PntV.y = end[1];
    PntV.z = end[2];
    TransformToView(&PntV);
    if (!(PntV.z > 0)) continue;
    ProjectToScreen(&PntV);
    // A line that would leave the screen is dropped whole, not clipped.
    if (!OnScreen(&PntV)) continue;
    grDrawLine(&PntV, &Cent);
  }
}
