#include <SDL2/SDL.h>
#include "host/sdl/keys_sdl.h"
#include "world/ball.h"
#include "host/backend.h"
#include <windows.h>
#include <cstdio>
