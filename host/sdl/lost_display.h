// A display that goes away under a running game (the X server ends, or the
// window is force-quit and the server drops our connection): Xlib would end
// the process from inside whichever call noticed, and the exit would then
// wait on the dead connection. Watched, the loss is only noted, every later
// call on the connection returns at once, and the run ends the ordinary way.
#pragma once
#include <SDL.h>

// Watches the connection of the window's display (X11; elsewhere nothing).
void WatchDisplayConnection(SDL_Window* window);
// True once the connection was lost.
bool DisplayConnectionLost(void);
