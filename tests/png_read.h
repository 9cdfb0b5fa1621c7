// Reading back a PNG picture that the game or a test wrote, and writing the
// golden pictures: through libpng, or through the stb headers in the
// Windows build of the tests, for which there is no libpng
// (tests/windows/png_stb.cpp).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#ifdef _WIN32
// Three bytes R, G, B a pixel, top row first; false when it cannot be read.
bool ReadPngRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb);
// One word 0xAARRGGBB a pixel, top row first.
bool ReadPngWords(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels);
// Writes 0x00RRGGBB words, top row first, as an opaque picture.
bool WritePngWords(const std::string& path, const uint32_t* pixels, int width, int height);
#else
#include <png.h>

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
inline bool ReadPngRgb(const std::string& path, int& width, int& height,
                       std::vector<uint8_t>& rgb) {
  return ReadPngPixels(path, PNG_FORMAT_RGB, width, height, rgb);
}
// BGRA bytes are one 0xAARRGGBB word on this little-endian machine.
inline bool ReadPngWords(const std::string& path, int& width, int& height,
                         std::vector<uint32_t>& pixels) {
  return ReadPngPixels(path, PNG_FORMAT_BGRA, width, height, pixels);
}
inline bool WritePngWords(const std::string& path, const uint32_t* pixels, int width,
                          int height) {
  png_image img = {};
  img.version = PNG_IMAGE_VERSION;
  img.width = width, img.height = height, img.format = PNG_FORMAT_BGRA;
  std::vector<uint32_t> opaque(pixels, pixels + (size_t)width * height);
  for (uint32_t& p : opaque) p |= 0xFF000000u;
  return png_image_write_to_file(&img, path.c_str(), 0, opaque.data(), 0, nullptr) != 0;
}
#endif
