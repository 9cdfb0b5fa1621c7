// PNG writing where there is no libpng (the Windows build): the encoder of
// the stb header library, writing through the same C file as the libpng
// writer so that a failure reads the same.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "host/png_write.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>

namespace {
struct Sink {
  std::FILE* file;
  bool ok;
};

void WriteToFile(void* context, void* data, int size) {
  Sink& sink = *static_cast<Sink*>(context);
  if (sink.ok && std::fwrite(data, 1, static_cast<size_t>(size), sink.file) != static_cast<size_t>(size))
    sink.ok = false;
}
}  // namespace

bool WritePng(const std::string& path, const uint32_t* pixels, int width, int height,
              std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write the screenshot " + path + ": " + std::strerror(errno);
    return false;
  }
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
    rgb[i * 3 + 0] = static_cast<unsigned char>(pixels[i] >> 16);
    rgb[i * 3 + 1] = static_cast<unsigned char>(pixels[i] >> 8);
    rgb[i * 3 + 2] = static_cast<unsigned char>(pixels[i]);
  }
  Sink sink = {file, true};
  bool ok = stbi_write_png_to_func(WriteToFile, &sink, width, height, 3, rgb.data(), width * 3) != 0;
  if (std::fclose(file) != 0 || !sink.ok) ok = false;
  if (!ok) {
    error = "cannot write the screenshot " + path;
    std::remove(path.c_str());
  }
  return ok;
}
