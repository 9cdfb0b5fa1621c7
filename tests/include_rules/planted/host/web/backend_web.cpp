#include <SDL.h>
#include "host/sdl/keys_sdl.h"
#include <emscripten/html5.h>
#include "host/backend.h"
