// PNG writing through libpng's simplified API, into memory first, then
// into the file through the files room: a file is replaced only by a whole
// picture, and nothing is removed that the program did not make.
#include "host/png_write.h"

#include <png.h>

#include <vector>

#include "files/output_file.h"
#include "files/printable.h"

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error) {
  const std::string failed = "cannot write the screenshot \"" + files::Printable(path) + "\": ";
  std::vector<png_byte> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
    rgb[i * 3 + 0] = static_cast<png_byte>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<png_byte>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<png_byte>(pixels[i]);
  }
  png_image image = {};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  png_alloc_size_t size = 0;
  std::vector<png_byte> png;
  bool encoded = png_image_write_get_memory_size(image, size, 0, rgb.data(), 0, nullptr) != 0;
  if (encoded) {
    png.resize(size);
    encoded = png_image_write_to_memory(&image, png.data(), &size, 0, rgb.data(), 0, nullptr) != 0;
  }
  if (!encoded) {
    error = failed + image.message;
    png_image_free(&image);
    return false;
  }
  std::string why;
  files::OutputFile out;
  if (out.Open(path, why)) {
    out.Write(png.data(), size);
    if (out.Close(why)) return true;
  }
  error = failed + why;
  return false;
}
