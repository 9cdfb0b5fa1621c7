// The tests' PNG reading and writing (tests/png_read.h) in the Windows
// build, where there is no libpng: the stb headers' decoder and encoder.
#include <cstring>

#include "tests/png_read.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace {
// The pixels as bytes of `channels` each; false when it cannot be read.
bool Decode(const std::string& path, int channels, int& width, int& height,
            std::vector<uint8_t>& bytes) {
  int w = 0, h = 0, in_file = 0;
  stbi_uc* data = stbi_load(path.c_str(), &w, &h, &in_file, channels);
  if (!data) return false;
  width = w, height = h;
  bytes.assign(data, data + (size_t)w * h * channels);
  stbi_image_free(data);
  return true;
}
}  // namespace

bool ReadPngRgb(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgb) {
  return Decode(path, 3, width, height, rgb);
}

bool ReadPngWords(const std::string& path, int& width, int& height,
                  std::vector<uint32_t>& pixels) {
  std::vector<uint8_t> rgba;
  if (!Decode(path, 4, width, height, rgba)) return false;
  pixels.resize((size_t)width * height);
  for (size_t i = 0; i < pixels.size(); i++) {
    const uint8_t* p = &rgba[i * 4];
    pixels[i] = (uint32_t)p[3] << 24 | (uint32_t)p[0] << 16 | (uint32_t)p[1] << 8 | p[2];
  }
  return true;
}

bool WritePngWords(const std::string& path, const uint32_t* pixels, int width, int height) {
  std::vector<uint8_t> rgb((size_t)width * height * 3);
  for (size_t i = 0; i < (size_t)width * height; i++) {
    rgb[i * 3 + 0] = (uint8_t)(pixels[i] >> 16);
    rgb[i * 3 + 1] = (uint8_t)(pixels[i] >> 8);
    rgb[i * 3 + 2] = (uint8_t)pixels[i];
  }
  return stbi_write_png(path.c_str(), width, height, 3, rgb.data(), width * 3) != 0;
}
