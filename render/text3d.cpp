// Placeholder.
#include "render/text3d.h"
GrMipMapId_t MyChars[64];
unsigned char MyCharsRef[256];
char DataDir[4096];
int InitPrint3d(void) { return -1; }
int Print3d(const char*, float, float, float, int, int) { return 1; }
