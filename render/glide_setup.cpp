// Placeholder.
#include "render/glide_setup.h"
GrHwConfiguration hwconfig;
int VoodooRunning = 0;
int backbuffer = 1;
void InitGlide(void) {}
