// The window's place on the desktop (window_desktop.cpp): what ties it to
// the game's desktop entry, and its own icon.
#pragma once

struct SDL_Window;

// Names the windows for the desktop entry; before the window system starts.
void SdlNameWindowsForTheDesktop(void);
// Gives the window the icon of PlatformConfig::icon_file, when it can be read.
void SdlSetWindowIcon(SDL_Window* window);
