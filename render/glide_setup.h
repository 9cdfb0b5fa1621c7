// Opening the 3D board and setting the render state that all drawing uses.
#pragma once
#include "board/glide.h"

extern GrHwConfiguration hwconfig;
extern int VoodooRunning;  // 1 once the board is open
extern int backbuffer;     // 1: draw into the back buffer

void InitGlide(void);
// The depth, blend and combine state every drawing relies on, as the board
// is opened with it.
void SetRenderState(void);
