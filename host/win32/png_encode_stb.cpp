// PNG encoding in the Windows build, for which Debian ships no libpng: the
// stb header library's encoder.
#include <cstring>

#include "host/png_encode.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {
void Append(void* context, void* data, int size) {
  auto& png = *static_cast<std::vector<uint8_t>*>(context);
  const auto* bytes = static_cast<const uint8_t*>(data);
  png.insert(png.end(), bytes, bytes + size);
}
}  // namespace

bool EncodePng(const uint8_t* rgb, int width, int height, std::vector<uint8_t>& png,
               std::string& error) {
  png.clear();
  if (!stbi_write_png_to_func(Append, &png, width, height, 3, rgb, width * 3)) {
    error = "the picture cannot be encoded";
    return false;
  }
  return true;
}
