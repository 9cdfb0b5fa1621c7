// What ties the window to the game's desktop entry: its X11 class and
// Wayland app id are the app id (the entry's name and StartupWMClass), so
// that menus and task bars show the entry's icon for it; and its own icon.
#include <SDL.h>
#include <png.h>

#include <vector>

#include "host/host.h"
#include "host/sdl/window_desktop.h"

void SdlNameWindowsForTheDesktop(void) {
  // SDL 2.26 reads these from the environment only (its header has no hint
  // for them); a user's own setting stays.
  SDL_setenv("SDL_VIDEO_X11_WMCLASS", QTX_APP_ID, 0);
  SDL_setenv("SDL_VIDEO_WAYLAND_WMCLASS", QTX_APP_ID, 0);
  // Later SDLs (and SDL 2 on SDL 3) take both from this hint instead, which
  // the environment still overrides.
  SDL_SetHint("SDL_APP_ID", QTX_APP_ID);
}

void SdlSetWindowIcon(SDL_Window* window) {
  // A missing or unreadable icon leaves the desktop's own: the game plays on.
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  const std::string& file = g_platformConfig.icon_file;
  if (file.empty() || !png_image_begin_read_from_file(&image, file.c_str())) return;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> pixels;
  bool read = image.width <= 1024 && image.height <= 1024;
  if (read) {
    pixels.resize(PNG_IMAGE_SIZE(image));
    read = png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr);
  }
  png_image_free(&image);
  if (!read) return;
  SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
      pixels.data(), image.width, image.height, 32, PNG_IMAGE_ROW_STRIDE(image),
      SDL_PIXELFORMAT_RGBA32);
  if (!icon) return;
  SDL_SetWindowIcon(window, icon);
  SDL_FreeSurface(icon);
}
