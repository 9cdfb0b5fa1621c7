// Textured characters on the 3D display.
#pragma once
#include "board/glide.h"

extern GrMipMapId_t MyChars[64];
extern unsigned char MyCharsRef[256];
// Where the pictures are read from: empty for the working directory, else a
// folder whose name is put before each picture's file name.
extern char DataDir[4096];

const int kCharSlots = 12;  // the slots, each with its own picture
// The path of a slot's picture: DataDir and the file name ("0.pcx" ...
// "9.pcx", "paused.pcx", "minus.pcx"), one '/' between. The text stays
// until the next call.
const char* CharPicturePath(int slot);
int InitPrint3d(void);  // -1 when all twelve load, else the first slot that failed
int Print3d(const char* mytext, float x, float y, float z, int xwid, int ywid);
// The state the character cells are drawn in: colour and alpha from the
// texel alone, so that opaque texels replace the screen and transparent
// ones leave it.
void SetTextState(void);
