// Placeholder.
#include "assets/pcx.h"
uint16_t* ughgfx;
int ReadPcx(const char*, int*, int*) { return 0; }
