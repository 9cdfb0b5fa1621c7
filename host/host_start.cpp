// Starting the platform layers before the game, finishing them at exit.
#include <SDL.h>

#include <cstdlib>

#include "host/host.h"
#include "host/window_layer.h"

bool PlatformStart(std::string& error) {
  if (!ConsoleLoadFont(error)) return false;
  if (!g_platformConfig.headless && !SdlStart(error)) return false;
  std::atexit(SDL_Quit);         // runs last: the window goes after the screenshot
  std::atexit(PlatformFinish);
  return true;
}
