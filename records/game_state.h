// The game's shared records: the state that the shell, the world, the
// drawing, the picture reader and the input readers all read and write.
// Declared here, below every part of the game, so that each includes it
// downward; the shell defines them (shell/3dstart.cpp, shell/winstuff.cpp).
#pragma once
#include "host/window_api.h"

// The game and its frame.
extern long Score;  // never reset
extern int Pause;   // 1: paused (the game starts paused)
extern int Comp;    // 1: auto-play, the paddle follows the ball
extern int mouseon;
extern int ugh;
extern long screenRes;
extern float wWidth, wHeight, wHWidth, wHHeight;
extern float GDx, GDy;  // this frame's mouse motion
extern long startime, endtime;
extern double dt;   // time since the start of the one-second measuring window
extern float dt2;   // length of the previous frame: the ball's time step
extern int frameCount;
extern char MyS[256];   // every console line is formatted here
extern char MyS2[256];  // the frame-rate text

// The program window: its key-state table and the scrolling text console
// on its client area.
extern char szAppName[14];  // "Quibbletronix"
extern HWND mainhwnd;
extern HINSTANCE g_hinst;
extern int keys[256];  // by virtual-key code: 1 down, 0 up
extern int cxChar, cyChar;
extern RECT rect;  // the console area as of the last accepted resize

// Appends one line to the console (and to standard output).
int Print(const char* mytext);
