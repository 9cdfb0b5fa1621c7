// The client area in the window system's units taken to real pixels where
// a unit is not a whole number of pixels: the part of a pixel left over is
// dropped, so that the picture never reaches past the drawable area.
#include <gtest/gtest.h>

#include "host/fit.h"

namespace {

TEST(HostFitPixels, APartOfAPixelIsDroppedNotRoundedUp) {
  const struct {
    int w, h, units_w, units_h, pixels_w, pixels_h;
    FitMode mode;
    FitRect place;
  } cases[] = {
      // A unit of one and a half pixels: 801x601 units are 1201.5x901.5.
      {801, 601, 1000, 750, 1500, 1125, FitMode::kStretch, {0, 0, 1201, 901}},
      {1000, 750, 1000, 750, 1500, 1125, FitMode::kStretch, {0, 0, 1500, 1125}},
      // 1001x751 units are 1501.5x1126.5 pixels: 4:3 in 1501x1126.
      {1001, 751, 1000, 750, 1500, 1125, FitMode::kAspect, {0, 0, 1501, 1125}},
      // A unit of 1.25 pixels: 1023x767 units are 1278.75x958.75.
      {1023, 767, 1024, 768, 1280, 960, FitMode::kStretch, {0, 0, 1278, 958}},
      {1023, 767, 1024, 768, 1280, 960, FitMode::kInteger, {319, 239, 640, 480}},
      // Fewer pixels than units (a scaled-down output): 2/3 of a pixel each.
      {641, 481, 960, 720, 640, 480, FitMode::kStretch, {0, 0, 427, 320}},
  };
  for (const auto& c : cases) {
    FitRect r = FitPictureInPixels(c.w, c.h, c.units_w, c.units_h, c.pixels_w, c.pixels_h, c.mode);
    const std::string what = std::to_string(c.w) + "x" + std::to_string(c.h) + " units of " +
                             std::to_string(c.units_w) + " in " + std::to_string(c.pixels_w) +
                             " pixels, mode " + std::to_string((int)c.mode);
    EXPECT_EQ(r.x, c.place.x) << what;
    EXPECT_EQ(r.y, c.place.y) << what;
    EXPECT_EQ(r.w, c.place.w) << what;
    EXPECT_EQ(r.h, c.place.h) << what;
  }
}

}  // namespace
