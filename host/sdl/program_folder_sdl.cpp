// The running program's folder, as SDL finds it on each system.
#include <SDL.h>

#include "host/host.h"

std::string ProgramFolder(void) {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string folder = base;
  SDL_free(base);
  while (folder.size() > 1 && (folder.back() == '/' || folder.back() == '\\')) folder.pop_back();
  return folder;
}
