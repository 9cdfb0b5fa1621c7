// The tests' PNG reading and writing (tests/png_read.h) in the Windows
// build, where there is no libpng: the stb headers' decoder, and the game's
// own screenshot writer.
#include <cstring>

#include "tests/png_read.h"

#include "host/png_write.h"

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#include <stb_image.h>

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
  std::string error;
  return WritePng(path, pixels, width, height, error);
}
