// The one mapping from world coordinates to the screen, in place on a vertex.
#pragma once
#include "board/glide.h"

void TransformToView(GrVertex* v);  // world -> view space (z is the depth)
void ProjectToScreen(GrVertex* v);  // view space -> screen pixels, ooz = oow = 1/z
void ProjectVertex(GrVertex* v);    // both
