// Placeholder shell.
#include "shell/3dstart.h"

long Score = 0;
int Pause = 1;
int Comp = 0;
int mouseon = 1;
int ugh = 0;
long screenRes = 7;
float wWidth = 640.0f, wHeight = 480.0f, wHWidth = 320.0f, wHHeight = 240.0f;
float GDx, GDy;
long startime, endtime;
double dt;
float dt2;
int frameCount;
char MyS[256];
char MyS2[256];

int WinMain(HINSTANCE, HINSTANCE, char*, int) { return 0; }
