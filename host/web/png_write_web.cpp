// The screenshot in the browser: the picture goes to the page as a PNG data
// URL (window.quibbletronix.screenshot), made by the browser's own encoder,
// which keeps every pixel. The file name has no meaning there.
#include <emscripten.h>

#include <vector>

#include "host/png_write.h"

EM_JS(void, qtx_keep_screenshot, (const uint8_t* rgba, int width, int height), {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
  canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
  Module.qtxScreenshot = canvas.toDataURL("image/png");
});

bool WritePng(const std::string&, const uint32_t* pixels, int width, int height, std::string&) {
  std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
  for (size_t i = 0; i < static_cast<size_t>(width) * height; i++) {
    rgba[i * 4 + 0] = static_cast<uint8_t>(pixels[i] >> 16);
    rgba[i * 4 + 1] = static_cast<uint8_t>(pixels[i] >> 8);
    rgba[i * 4 + 2] = static_cast<uint8_t>(pixels[i]);
    rgba[i * 4 + 3] = 255;
  }
  qtx_keep_screenshot(rgba.data(), width, height);
  return true;
}
