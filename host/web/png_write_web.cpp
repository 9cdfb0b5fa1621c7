// The screenshot in the browser: the picture goes to the page as a PNG data
// URL (window.quibbletronix.screenshot), made by the browser's own encoder,
// which keeps every pixel. The file name has no meaning there.
#include <emscripten.h>

#include <vector>

#include "host/png_write.h"
#include "host/web/rgba.h"

EM_JS(void, qtx_keep_screenshot, (const uint8_t* rgba, int width, int height), {
  const canvas = document.createElement("canvas");
  canvas.width = width;
  canvas.height = height;
  const pixels = new Uint8ClampedArray(HEAPU8.subarray(rgba, rgba + width * height * 4));
  canvas.getContext("2d").putImageData(new ImageData(pixels, width, height), 0, 0);
  Module.qtxScreenshot = canvas.toDataURL("image/png");
});

bool WritePng(const std::string&, const uint32_t* pixels, int width, int height, std::string&) {
  std::vector<uint32_t> rgba;
  ToRgba(pixels, width, height, width, rgba);
  qtx_keep_screenshot(reinterpret_cast<const uint8_t*>(rgba.data()), width, height);
  return true;
}
