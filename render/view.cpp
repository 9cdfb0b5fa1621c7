// The one mapping from world coordinates to the screen: relative to the
// eye, turned by the camera's yaw and then its pitch, divided by the depth,
// scaled by the focal length, centred and snapped to 1/16 pixel.
#include "render/view.h"

#include "render/math3d.h"
#include "records/game_state.h"
#include "records/camera.h"

// 3 * 2^18: a float between 2^19 and 2^20 keeps exactly four fraction bits,
// so adding and taking away this constant rounds to the nearest sixteenth
// (ties to even) for any magnitude below 262144. Each step is stored as a
// 32-bit float; the volatile keeps the compiler from folding the pair or
// holding the sum in a wider register.
static float SnapToSixteenth(float value) {
  volatile float sum = value + 786432.0f;
  volatile float snapped = sum - 786432.0f;
  return snapped;
}

void TransformToView(GrVertex* v) {
  v->x -= Camera.x;
  v->y -= Camera.y;
  v->z -= Camera.z;
  PointMatMultxz(v, v, rotn);
  PointMatMultyz(v, v, rotm);
}

// No near plane here: a point at or behind the eye is divided all the same
// (an infinite or mirrored result); every caller drops it by its depth.
void ProjectToScreen(GrVertex* v) {
  v->ooz = 1.0f / v->z;
  v->oow = v->ooz;
  v->x = SnapToSixteenth(v->x * Camera.zoom * v->ooz + wHWidth);
  v->y = SnapToSixteenth(v->y * Camera.zoom * v->ooz + wHHeight);
}

void ProjectVertex(GrVertex* v) {
  TransformToView(v);
  ProjectToScreen(v);
}
