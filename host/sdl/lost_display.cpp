#include "host/sdl/lost_display.h"

#include <SDL_syswm.h>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace {
bool g_lost = false;

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
// Xlib's own message is left out: the shell says what happened.
int NoteLostConnection(::Display*) {
  g_lost = true;
  return 0;
}
// Called where Xlib would exit; returning leaves the connection marked
// broken, so that Xlib does not wait on it again.
void KeepRunning(::Display*, void*) { g_lost = true; }
#endif
}  // namespace

void WatchDisplayConnection(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  XSetIOErrorHandler(NoteLostConnection);
  XSetIOErrorExitHandler(info.info.x11.display, KeepRunning, nullptr);
#else
  (void)window;
#endif
}

bool DisplayConnectionLost(void) { return g_lost; }
