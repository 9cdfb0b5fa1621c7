// The game shell: start-up, the frame loop, the game commands and the
// shut-down paths.
#pragma once
#include "host/window_api.h"
#include "records/game_state.h"  // the records the loop runs on

// Called at the end of every frame when set: the benchmarks time the frames
// of the real loop with it. The game itself never sets it.
extern void (*FrameEndHook)(void);

// The ball step of a frame: keep the old position, move by the velocity
// times dt2 (0 while paused), hold the depth speed at 20 or more, and in
// auto-play put the paddle under the ball.
void StepBall(void);

// The frame-rate text: the rate formatted with "%f", cut to its first two
// characters (59.8 shows as "59", 120.0 as "12", 7.5 as "7.").
void FormatRateText(char* text, double rate);

int WinMain(HINSTANCE hInstance, HINSTANCE hPrevInstance, char* szCmdLine, int iCmdShow);
