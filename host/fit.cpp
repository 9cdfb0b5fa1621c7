// Where the 3D picture goes in the window for each fit mode.
#include "host/fit.h"

#include <algorithm>

namespace {
// The largest 4:3 rectangle within width by height.
void LargestFourThree(int width, int height, int& w, int& h) {
  w = width, h = static_cast<int>(static_cast<long long>(width) * 3 / 4);
  if (h > height) h = height, w = static_cast<int>(static_cast<long long>(height) * 4 / 3);
}
}  // namespace

FitRect FitPicture(int width, int height, FitMode mode) {
  width = std::max(width, 0), height = std::max(height, 0);
  int w = width, h = height;
  if (mode == FitMode::kInteger && width >= 640 && height >= 480) {
    int k = std::min(width / 640, height / 480);
    w = 640 * k, h = 480 * k;
  } else if (mode != FitMode::kStretch) {
    // An area smaller than 640x480 takes the picture made smaller in the
    // integer mode too: cutting it would hide the game.
    LargestFourThree(width, height, w, h);
  }
  return FitRect{(width - w) / 2, (height - h) / 2, w, h};
}

FitRect FitPictureInPixels(int width, int height, int units_w, int units_h, int pixels_w,
                           int pixels_h, FitMode mode) {
  auto to_pixels = [](int v, int units, int pixels) {
    return units > 0 ? static_cast<int>(static_cast<long long>(v) * pixels / units) : v;
  };
  return FitPicture(to_pixels(width, units_w, pixels_w), to_pixels(height, units_h, pixels_h),
                    mode);
}
