#include <SDL.h>
#include "host/backend.h"
