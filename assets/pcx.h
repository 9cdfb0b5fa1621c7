// Reading PCX pictures into ARGB 1555 pixels (white is transparent).
#pragma once
#include <cstdint>

extern uint16_t* ughgfx;  // the pixels of the last successful read (the caller frees them)

int ReadPcx(const char* fname, int* width, int* height);  // 1 success, 0 failure
