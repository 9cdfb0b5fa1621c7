#include "host/sdl/video_driver_sdl.h"

#include <SDL.h>

#include <cstdlib>

#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
#include <X11/Xlib.h>
#endif

#include "files/printable.h"

namespace {
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// Wayland's library finds a compositor through WAYLAND_SOCKET, an absolute
// WAYLAND_DISPLAY, or a name in XDG_RUNTIME_DIR. Without any of them it
// cannot, and trying only prints its own warning before our message.
bool WaylandCanBeReached(void) {
  return !Variable("WAYLAND_SOCKET").empty() || Variable("WAYLAND_DISPLAY").rfind('/', 0) == 0 ||
         Variable("XDG_RUNTIME_DIR").rfind('/', 0) == 0;
}

std::string Named(const char* variable) {
  return std::string(variable) + " \"" + files::Printable(Variable(variable)) + "\"";
}

// Why SDL's X11 driver cannot start on the server at DISPLAY, when that
// server answers; empty when none does (or Xlib is not there to ask).
std::string WhyNotOnTheXServer(void) {
#if defined(SDL_VIDEO_DRIVER_X11) && defined(QTX_HAVE_X11)
  ::Display* display = XOpenDisplay(nullptr);
  if (!display) return "";
  XCloseDisplay(display);
  // It answers: SDL's own reason, once more from its X11 driver alone. A
  // server whose every output is off (xrandr --output ... --off) gives it
  // no screen.
  if (SDL_VideoInit("x11") == 0) {
    SDL_VideoQuit();
    return "";
  }
  const std::string error = SDL_GetError();
  if (error.find("No available displays") != std::string::npos)
    return "the X server has no screen to show a window on (" + Named("DISPLAY") + ")";
  return "the X server at " + Named("DISPLAY") + " answers, but no window opens on it (" +
         files::Printable(error) + ")";
#else
  return "";
#endif
}
}  // namespace

void ChooseVideoDrivers(void) {
  if (!Variable("SDL_VIDEODRIVER").empty()) return;  // the player's choice stands
  std::string drivers;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); i++) {
    const std::string driver = SDL_GetVideoDriver(i);
    // These draw nowhere: a player would see nothing.
    if (driver == "offscreen" || driver == "dummy" || driver == "evdev") continue;
    if (driver == "wayland" && !WaylandCanBeReached()) continue;
    drivers += (drivers.empty() ? "" : ",") + driver;
  }
  SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
}

std::string WhyNoVideoDriver(void) {
  if (!Variable("SDL_VIDEODRIVER").empty()) {
    return Named("SDL_VIDEODRIVER") + " cannot start (" + files::Printable(SDL_GetError()) + ")";
  }
  const bool x = !Variable("DISPLAY").empty(), wayland = !Variable("WAYLAND_DISPLAY").empty();
  if (!x && !wayland) return "DISPLAY is not set, so there is no display to open it on";
  std::string why;
  if (x) why = WhyNotOnTheXServer();
  if (x && why.empty()) why = "no X server answers at " + Named("DISPLAY");
  if (x && wayland) why += ", and ";
  if (wayland) why += "no Wayland compositor answers at " + Named("WAYLAND_DISPLAY");
  return why;
}
