// The arena box as a room seen from inside, then the field bricks and the
// paddle as translucent boxes from the farthest to the nearest, advancing
// the fade of cleared bricks on the way.
#include "render/bricks_render.h"

#include "render/view.h"
#include "records/game_state.h"
#include "world/bricks.h"

// Corner indices of each face, clockwise on the screen seen from outside:
// low z, high z, high y, low y, high x, low x.
const int Faces[6][4] = {{0, 1, 2, 3}, {7, 6, 5, 4}, {4, 5, 1, 0},
                         {3, 2, 6, 7}, {1, 5, 6, 2}, {4, 0, 3, 7}};

int LatticeProjections = 0;

namespace {

const int kSortedBoxes = 145;  // field bricks and the paddle
const int kCorners = 261;      // entries of BrickVerts

// Scratch storage of RenderBricks. Its size is fixed, so it is kept for the
// whole run instead of being taken from the heap every frame; each call
// starts it afresh (the corner cache is cleared, the order rebuilt), so
// nothing in it carries over from one frame to the next.
int order[kSortedBoxes];
float order_z[kSortedBoxes];
int fixed[kCorners];
GrVertex xVerts[kCorners];

// The current box's eight corners after projection, with colour and opacity.
GrVertex Verts[8];

// A cleared brick loses 5 of opacity every frame the game runs; at 0 its
// fade is over and it is no longer drawn.
void FadeBrick(brick_t* b) {
  if (b->fall == 1 && Pause == 0) {
    b->A -= 5;
    if (b->A <= 0) {
      b->A = 0;
      b->fall = 0;
    }
  }
}

// Depth of a box's reference point in view space, the key of the draw order.
float ViewDepth(const brick_t* b) {
  GrVertex v = {};
  v.x = b->x;
  v.y = b->y;
  v.z = b->z;
  TransformToView(&v);
  return v.z;
}

// The room: its corners shade from dark to light, 32·k + 31 for corner k.
void RenderRoom(void) {
  const brick_t* room = &Bricks[Level];
  for (int k = 0; k < 8; k++) {
    Verts[k] = BrickVerts[room->Verts[k]];
    Verts[k].r = Verts[k].g = Verts[k].b = (float)(32 * k + 31);
    Verts[k].a = room->A;
    ProjectVertex(&Verts[k]);
  }
  RenderCube(Verts, 1);
}

void SetBoxColour(GrVertex* v, const brick_t* b) {
  v->a = b->A;
  v->r = b->R;
  v->g = b->G;
  v->b = b->B;
}

// The paddle moves, so its corners come from its bounds every frame, in the
// corner order of every box (0: min x, max y, min z ... 7: min x, min y, max z).
void ProjectPaddleCorners(const brick_t* p) {
  static const int kMaxX[8] = {0, 1, 1, 0, 0, 1, 1, 0};
  static const int kMaxY[8] = {1, 1, 0, 0, 1, 1, 0, 0};
  static const int kMaxZ[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int k = 0; k < 8; k++) {
    GrVertex v = {};
    v.x = p->x + (kMaxX[k] ? p->Maxx : p->Minx);
    v.y = p->y + (kMaxY[k] ? p->Maxy : p->Miny);
    v.z = p->z + (kMaxZ[k] ? p->Maxz : p->Minz);
    SetBoxColour(&v, p);
    ProjectVertex(&v);
    Verts[k] = v;
  }
}

// A lattice corner shared by up to eight bricks is projected once per frame.
void ProjectBrickCorners(const brick_t* b) {
  for (int k = 0; k < 8; k++) {
    int e = b->Verts[k];
    if (fixed[e] == 0) {
      Verts[k] = BrickVerts[e];
      ProjectVertex(&Verts[k]);
      fixed[e] = 1;
      xVerts[e] = Verts[k];
      LatticeProjections++;
    } else {
      Verts[k] = xVerts[e];
    }
    SetBoxColour(&Verts[k], b);
  }
}

}  // namespace

void RenderBricks(void) {
  for (int e = 0; e < kCorners; e++) fixed[e] = 0;
  LatticeProjections = 0;

  for (int n = 0; n < kSortedBoxes; n++) {
    FadeBrick(&Bricks[n]);
    order[n] = n;
    order_z[n] = ViewDepth(&Bricks[n]);
  }
  QuickSort(order, order_z, 0, kSortedBoxes - 1);

  RenderRoom();

  for (int i = 0; i < kSortedBoxes; i++) {
    int n = order[i];
    const brick_t* b = &Bricks[n];
    if (b->vis == 0) continue;
    if (b->gone == 1 && b->fall == 0) continue;  // cleared and faded out
    if (n == Paddle)
      ProjectPaddleCorners(b);
    else
      ProjectBrickCorners(b);
    RenderCube(Verts, 0);
  }
}

// kept: an unstable sort; boxes at the same depth are drawn in the order it
// leaves them, and that order shows in the pictures.
void QuickSort(int* order, float* order_z, int l, int r) {
  int i = l, j = r;
  float p = order_z[(l + r) / 2];
  do {
    while (order_z[i] > p) i++;
    while (order_z[j] < p) j--;
    if (i <= j) {
      float tz = order_z[i];
      order_z[i] = order_z[j];
      order_z[j] = tz;
      int to = order[i];
      order[i] = order[j];
      order[j] = to;
      i++;
      j--;
    }
  } while (i <= j);
  if (l < j) QuickSort(order, order_z, l, j);
  if (i < r) QuickSort(order, order_z, i, r);
}

int RenderCube(GrVertex* Verts, int inside) {
  for (int f = 0; f < 6; f++) {
    const GrVertex* F0 = &Verts[Faces[f][0]];
    const GrVertex* F1 = &Verts[Faces[f][1]];
    const GrVertex* F2 = &Verts[Faces[f][2]];
    const GrVertex* F3 = &Verts[Faces[f][3]];
    // No clipping at the eye plane: a face reaching behind the eye is
    // dropped whole.
    if (F0->z <= 0 || F1->z <= 0 || F2->z <= 0 || F3->z <= 0) continue;
    // Clockwise on the screen (w < 0) means seen from outside; the room is
    // seen from inside. Edge-on faces (w = 0) are never drawn.
    float w = (F1->x - F0->x) * (F2->y - F0->y) - (F1->y - F0->y) * (F2->x - F0->x);
    bool facing = inside ? w > 0 : w < 0;
    if (!facing) continue;
    guDrawTriangleWithClip(F0, F1, F2);
    guDrawTriangleWithClip(F2, F3, F0);
  }
  return 1;
}
