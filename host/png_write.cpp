// PNG writing: encoded into memory first (png_encode.h), then into the
// file through the files room: a file is replaced only by a whole picture,
// and nothing is removed that the program did not make.
#include "host/png_write.h"

#include <vector>

#include "files/output_file.h"
#include "files/printable.h"
#include "host/png_encode.h"

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error) {
  const std::string failed = "cannot write the screenshot \"" + files::Printable(path) + "\": ";
  std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
    rgb[i * 3 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<uint8_t>(pixels[i]);
  }
  std::vector<uint8_t> png;
  std::string why;
  if (!EncodePng(rgb.data(), width, height, png, why)) {
    error = failed + why;
    return false;
  }
  files::OutputFile out;
  if (out.Open(path, why)) {
    out.Write(png.data(), png.size());
    if (out.Close(why)) return true;
  }
  error = failed + why;
  return false;
}
