// Placeholder.
#include "render/dots.h"
void RenderDots(void) {}
