// Reading PCX pictures into ARGB 1555 pixels (white is transparent).
#pragma once
#include <cstdint>

extern uint16_t* ughgfx;  // the pixels of the last successful read (the caller frees them)
// The empty file each read leaves: "egad.txt" in the working directory,
// unless the shell chose another place for it.
extern char EgadPath[4096];

int ReadPcx(const char* fname, int* width, int* height);  // 1 success, 0 failure
