// The gamepad through SDL's game-controller API: the first controller
// plugged in, before the game started or while it runs; when it goes, the
// next one still there. Its buttons and sticks become input events.
#pragma once
#include <SDL.h>

#include <vector>

#include "events/event.h"

// Opens the game-controller part of SDL; without it the game is played
// with the mouse and keys as ever (a line on standard error says why).
void StartPads(void);
// Whether the event is one of the game controllers'.
bool IsPadEvent(const SDL_Event& e);
// Takes a game controller's event: a controller plugged in or out, or a
// button or axis of the one in use, appended to `events`. A controller that
// goes lets go of its buttons and sticks first.
void HandlePadEvent(const SDL_Event& e, std::vector<InputEvent>& events);
