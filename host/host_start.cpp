// Starting the platform layers before the game, finishing them after it:
// the back-end is chosen here, once.
#include "board/display_port.h"
#include "host/backend.h"
#include "host/host.h"
#include "host/overlay.h"
#include "host/window_layer.h"

namespace {
const Backend* g_backend = nullptr;
std::string g_fault;  // the first fault of the window system, for the shell
}  // namespace

const Backend& Platform(void) { return g_backend ? *g_backend : HeadlessBackend(); }

void UseBackendForTests(const Backend* backend) { g_backend = backend; }

bool PlatformStart(std::string& error) {
  g_fault.clear();
  if (!ConsoleLoadFont(error)) return false;
#if defined(__EMSCRIPTEN__)
  g_backend = g_platformConfig.headless ? &WebHeadlessBackend() : &WebBackend();
#elif defined(_WIN32)
  g_backend = g_platformConfig.headless ? &HeadlessBackend() : &Win32Backend();
#else
  g_backend = g_platformConfig.headless ? &HeadlessBackend() : &SdlBackend();
#endif
  if (!g_backend->start("", g_platformConfig.client_width, g_platformConfig.client_height,
                        error)) {
    g_backend = nullptr;
    return false;
  }
  SetDisplayPort(&kHostDisplay);
  // Words over the picture only where a player sees one.
  OverlayEnable(g_platformConfig.hints && !g_platformConfig.headless);
  return true;
}

bool PlatformFinish(std::string& error) {
  if (g_platformConfig.frame_stats) PrintFramePacing();
  bool written = WriteScreenshot(error);
  Platform().finish();  // the window goes after the screenshot
  g_backend = nullptr;
  return written;
}

void FailPlatform(const std::string& message) {
  if (g_fault.empty()) g_fault = message;
}

bool PlatformFault(std::string& message) {
  message = g_fault;
  return !g_fault.empty();
}
