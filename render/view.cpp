// Placeholder.
#include "render/view.h"
void TransformToView(GrVertex*) {}
void ProjectToScreen(GrVertex*) {}
void ProjectVertex(GrVertex*) {}
