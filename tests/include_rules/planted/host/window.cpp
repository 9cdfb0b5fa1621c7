#include <SDL.h>
#include "shell/3dstart.h"
