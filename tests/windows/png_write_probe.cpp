// The screenshot writer on Windows, on its own: writes the probe picture of
// WIDTH by HEIGHT pixels to PATH. The words' top byte is set, which the
// writer must leave out. Usage: png_write_probe PATH WIDTH HEIGHT
// Exits with 0 when written, 1 with the writer's reason when not.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "host/png_write.h"
#include "tests/windows/probe_pixels.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: png_write_probe PATH WIDTH HEIGHT\n");
    return 2;
  }
  int width = std::atoi(argv[2]), height = std::atoi(argv[3]);
  std::vector<uint32_t> pixels((size_t)width * height);
  for (int y = 0; y < height; y++)
    for (int x = 0; x < width; x++) pixels[(size_t)y * width + x] = 0xAB000000u | ProbePixel(x, y);
  std::string error;
  if (!WritePng(argv[1], pixels.data(), width, height, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return 1;
  }
  return 0;
}
