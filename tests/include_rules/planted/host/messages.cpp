#include "host/sdl/keys_sdl.h"
#include "sdl/keys_sdl.h"
#include "host/backend.h"
