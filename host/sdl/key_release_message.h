// Whether a system message that SDL passed on (an SDL_SYSWMEVENT) is the
// window system's own release of a key. SDL makes up key releases of its
// own as the window loses the keyboard; only the window system's are real.
#pragma once
#include <SDL.h>

// 1: a key release; 0: another message; -1: this system's messages are
// not known here.
int IsKeyReleaseMessage(const SDL_SysWMmsg* message);
