// The console's face scaled with the screen: on a 4K screen every pixel of
// the font is a square of two, its metrics twice as large, so that its
// lines are as readable as at 1080p; the lines themselves stay the same.
#include <gtest/gtest.h>

#include <string>

#include "host/host.h"
#include "host/window_api.h"
#include "host/window_layer.h"

namespace {

// The ink a line of text leaves on a fresh console: its rows and columns.
struct Ink {
  int rows = 0, columns = 0;
};

Ink DrawLine(int scale) {
  ConsoleSetScale(scale);
  ConsoleClear(800, 200);
  const std::string text = "Hello, console";
  EXPECT_TRUE(TextOutA(GetDC(nullptr), 0, 0, text.c_str(), static_cast<int>(text.size())));
  Ink ink;
  for (int y = 0; y < 200; y++) {
    bool any = false;
    for (int x = 0; x < 800; x++) any = any || ConsolePixel(x, y) != 0x00FFFFFF;
    ink.rows += any;
  }
  for (int x = 0; x < 800; x++) {
    bool any = false;
    for (int y = 0; y < 200; y++) any = any || ConsolePixel(x, y) != 0x00FFFFFF;
    ink.columns += any;
  }
  return ink;
}

TEST(ConsoleScale, FourKDoublesTheFaceAndItsMetrics) {
  EXPECT_EQ(ConsoleScaleFor(0), 1) << "no screen";
  EXPECT_EQ(ConsoleScaleFor(480), 1);
  EXPECT_EQ(ConsoleScaleFor(1080), 1);
  EXPECT_EQ(ConsoleScaleFor(1440), 1);
  EXPECT_EQ(ConsoleScaleFor(2160), 2);
  std::string error;
  ASSERT_TRUE(ConsoleLoadFont(error)) << error;
  TEXTMETRIC one = {}, two = {};
  ConsoleSetScale(1);
  ASSERT_TRUE(GetTextMetricsA(GetDC(nullptr), &one));
  ConsoleSetScale(2);
  ASSERT_TRUE(GetTextMetricsA(GetDC(nullptr), &two));
  EXPECT_EQ(two.tmHeight, 2 * one.tmHeight);
  EXPECT_EQ(two.tmExternalLeading, 2 * one.tmExternalLeading);
  EXPECT_EQ(two.tmAveCharWidth, 2 * one.tmAveCharWidth);
  const Ink small = DrawLine(1), large = DrawLine(2);
  ASSERT_GT(small.rows, 5);
  EXPECT_EQ(large.rows, 2 * small.rows);
  EXPECT_EQ(large.columns, 2 * small.columns);
  ConsoleSetScale(1);
}

}  // namespace
