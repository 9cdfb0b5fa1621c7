#include <SDL.h>
#include <shell/winstuff.h>
