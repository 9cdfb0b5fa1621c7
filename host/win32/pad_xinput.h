// The gamepad through XInput, the system's library for game controllers
// (xinput1_4.dll, or xinput9_1_0.dll where that is missing), looked up at
// run time so that the game starts without either. The first pad plugged
// in is the game's, before the game started or while it runs; when it
// goes, the next one there. Its buttons and sticks become the same pad
// events as the Linux build's (host/sdl/pad_sdl.cpp): the same buttons,
// the sticks with y downwards, values as the pad gives them (the window
// layer takes out the dead zone and applies the speed, host/pad.h).
#pragma once
#include <vector>
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#include <xinput.h>

#include "events/event.h"

typedef DWORD(WINAPI* XInputGetStateCall)(DWORD user, XINPUT_STATE* state);

// Loads XInput; without it the game is played with the mouse and keys as
// ever (a line on standard error says why).
void StartXInputPads(void);
// Appends to `events` what changed on the pad since the last call; a pad
// that goes lets go of its buttons and sticks first. The four places for
// a pad are looked at once a second at most (`now_ms`, any clock in
// milliseconds): asking for one that is not there is slow.
void PollXInputPads(unsigned long long now_ms, std::vector<InputEvent>& events);
// In place of the system's XInputGetState (a stand-in of the tests'; null
// for none): no pad is the game's until the next search.
void UseXInputGetState(XInputGetStateCall call);
