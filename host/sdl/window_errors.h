// Two ways Xlib would end the game from inside one of its calls, with its
// own message, and what is done instead (under X11; elsewhere nothing):
// - The game window destroyed by another program (`xdotool windowclose`,
//   or a forced close where there is no window manager to ask the window
//   to close): the errors of later calls on it are left out, and the
//   window counts as closed by the player, so the game ends its own way.
// - SDL shows a message box from a helper process forked from this one.
//   A helper that fails ends at once, as SDL's own helper ends: it runs
//   none of the game's exit steps, which would complete or remove the
//   game's outputs and talk on the game's display connection under it.
//   The game then prints the box's text, as for any box not shown.
#pragma once
#include <SDL.h>

// Watches the errors about the window (call once it is made).
void WatchWindowErrors(SDL_Window* window);
// True once after the window was destroyed by another program.
bool TakeWindowDestroyedElsewhere(void);
// After the game destroyed such a window in turn: takes in the errors of
// the calls made on it, while they are still left out (SDL's end puts
// Xlib's own handler back, which would end the game with them).
void SettleWindowErrors(void);
