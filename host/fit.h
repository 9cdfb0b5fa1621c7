// Where the 3D picture goes in the window's drawable area (real pixels),
// for each fit mode: the largest 4:3 rectangle with black bars beside or
// above it, the largest whole multiple of 640x480, or the whole area.
#pragma once

// In the order of the words of --fit and the settings key fit
// (settings/option_table.cpp): aspect, integer, stretch.
enum class FitMode { kAspect, kInteger, kStretch };

struct FitRect {
  int x, y, w, h;
};

// The picture's rectangle in an area of width by height pixels, centred;
// empty when the area is.
FitRect FitPicture(int width, int height, FitMode mode);

// The same for a client area of width by height in the window system's
// units (as the game is told its size), on a window of `units_w` by
// `units_h` units whose drawable area is `pixels_w` by `pixels_h` real
// pixels: on a high-DPI desktop a unit is more than one pixel, and the
// picture is placed in real pixels.
FitRect FitPictureInPixels(int width, int height, int units_w, int units_h, int pixels_w,
                           int pixels_h, FitMode mode);
