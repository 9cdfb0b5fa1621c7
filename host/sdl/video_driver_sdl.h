// Which of SDL's video drivers may open the game's window, and why none
// did: the start's one message names the display that was tried.
#pragma once
#include <string>

// Lets SDL try only the drivers that show a window to a player (not those
// that draw nowhere) and that can be reached at all, unless SDL_VIDEODRIVER
// names a driver; call before SDL_Init.
void ChooseVideoDrivers(void);
// Why no driver could start, once SDL_Init has failed: DISPLAY not set, the
// server it names does not answer or has no screen (and the same of
// WAYLAND_DISPLAY).
std::string WhyNoVideoDriver(void);
