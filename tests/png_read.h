// Reading back a PNG picture that the game or a test wrote.
#pragma once
#include <png.h>

#include <string>
#include <vector>

// The pixels of a PNG file in a libpng format (PNG_FORMAT_RGB for three
// bytes a pixel, PNG_FORMAT_BGRA for one 0xAARRGGBB word a pixel on this
// little-endian machine), top row first; false when it cannot be read.
template <typename Pixel>
bool ReadPngPixels(const std::string& path, png_uint_32 format, int& width, int& height,
                   std::vector<Pixel>& pixels) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&img, path.c_str())) return false;
  img.format = format;
  width = (int)img.width;
  height = (int)img.height;
  pixels.assign(PNG_IMAGE_SIZE(img) / sizeof(Pixel), 0);
  return png_image_finish_read(&img, nullptr, pixels.data(), 0, nullptr) != 0;
}
