#include "host/sdl/window_errors.h"

#include <SDL_syswm.h>
#include <pthread.h>
#include <unistd.h>

#include <cstdlib>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
#include <X11/Xlib.h>
#endif

namespace {
bool g_destroyed = false;  // destroyed elsewhere, not yet taken
bool g_gone = false;       // destroyed elsewhere
bool g_inHelper = false;   // in a process that SDL forked for a message box

// A helper ends only through exit() when it failed (SDL's own end is
// _exit): this runs first of every exit step and skips the rest.
void EnterHelper(void) {
  g_inHelper = true;
  std::atexit([] { _exit(1); });
}

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
::Display* g_display = nullptr;
unsigned long g_xwindow = 0;
XErrorHandler g_previous = nullptr;

int TakeError(::Display* display, XErrorEvent* error) {
  if (g_inHelper) _exit(1);  // the box failed: the game prints its text
  if (error->resourceid == g_xwindow &&
      (error->error_code == BadWindow || error->error_code == BadDrawable)) {
    if (!g_gone) g_destroyed = true;
    g_gone = true;
    return 0;
  }
  return g_previous ? g_previous(display, error) : 0;
}
#endif
}  // namespace

void WatchWindowErrors(SDL_Window* window) {
  static bool watching_forks = false;
  if (!watching_forks) {
    watching_forks = true;
    pthread_atfork(nullptr, nullptr, EnterHelper);
  }
  g_destroyed = g_gone = false;
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
  g_display = info.info.x11.display;
  g_xwindow = info.info.x11.window;
  XErrorHandler previous = XSetErrorHandler(TakeError);
  if (previous != TakeError) g_previous = previous;
#else
  (void)window;
#endif
}

bool TakeWindowDestroyedElsewhere(void) {
  bool destroyed = g_destroyed;
  g_destroyed = false;
  return destroyed;
}

void SettleWindowErrors(void) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
  if (g_gone && g_display) XSync(g_display, False);
#endif
}
