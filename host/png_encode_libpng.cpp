// PNG encoding through libpng's simplified API.
#include <png.h>

#include "host/png_encode.h"

bool EncodePng(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& png,
               std::string& error) {
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  // This libpng macro takes the addresses itself; with no buffer to fill, it only works out the
  // size needed.
  bool encoded = png_image_write_get_memory_size(image, size, 0, rgb, 0, nullptr) != 0;
  if (encoded) {
    png.resize(size);
    encoded = png_image_write_to_memory(&image, png.data(), &size, 0, rgb, 0, nullptr) != 0;
    // The write leaves in size the bytes it really produced, so the vector ends with the picture.
    png.resize(size);
  }
  if (!encoded) error = image.message;
  png_image_free(&image);
  return encoded;
}
