// Starting the platform layers before the game, finishing them at exit.
#include <cstdlib>

#include "host/host.h"
#include "host/window_layer.h"

bool PlatformStart(std::string& error) {
  if (!ConsoleLoadFont(error)) return false;
  SetDisplayPort(&kHostDisplay);
  if (!g_platformConfig.headless && !BackendStart(error)) return false;
  std::atexit(BackendQuit);  // runs last: the window goes after the screenshot
  std::atexit(PlatformFinish);
  return true;
}
