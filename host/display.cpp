// The surface the board shows its frames on: the window's client area, or
// memory when headless. The last shown frame is kept for --screenshot.
#include "board/display_port.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "files/printable.h"
#include "host/frame_pacing.h"
#include "host/host.h"
#include "host/overlay.h"
#include "host/png_write.h"
#include "host/window_layer.h"

namespace {
bool g_open = false;
bool g_active = false;
bool g_lastReachedWindow = false;  // the frame presented before is in the window
std::vector<uint32_t> g_lastFrame;  // top row first; kept only for a screenshot
int g_lastWidth = 0, g_lastHeight = 0;

void KeepFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch) {
  g_lastFrame.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; y++) {
    const uint32_t* src = top_row + y * pitch;
    std::copy(src, src + width, &g_lastFrame[static_cast<size_t>(y) * width]);
  }
  g_lastWidth = width;
  g_lastHeight = height;
}

void OpenDisplay(int, int) {
  g_lastReachedWindow = false;
  g_open = true;
  g_active = true;
}

void CloseDisplay(void) {
  g_open = false;
  g_active = false;
}

void SetDisplayActive(bool active) { g_active = active; }

}  // namespace

bool DisplayIsOpen(void) { return g_open; }
bool DisplayIsActive(void) { return g_open && g_active; }
bool DisplayShowsFrames(void) { return DisplayIsActive(); }

namespace {

void PresentOnDisplay(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool vsync,
                    const DisplayRect* changed, int count) {
  if (!top_row || width <= 0 || height <= 0) return;
  if (!g_platformConfig.screenshot_file.empty()) KeepFrame(top_row, width, height, pitch);
  bool reaches = DisplayIsActive();
  // What changed is told against the frame presented before: of use only
  // when that one reached the window too.
  if (!g_lastReachedWindow) changed = nullptr;
  g_lastReachedWindow = reaches;
  // As a display's retrace: the frame waits for the tick and then shows,
  // so that frames appear a tick apart however long each took to draw.
  // Handed back to the desktop nothing is shown, but the swap still keeps
  // the pace of the display.
  if (vsync) Platform().wait_retrace();
  // The intervals are kept only for --frame-stats: a long game would keep
  // one for every frame it shows.
  const bool measured = g_platformConfig.frame_stats;
  if (!reaches) {
    if (measured) NoteFrameNotShown();
    return;
  }
  // The words over the picture go onto what the window shows only.
  bool whole = false;
  top_row = OverlayOnto(top_row, width, height, pitch, whole);
  if (whole) changed = nullptr;
  int units_w, units_h, pixels_w = 0, pixels_h = 0;
  Platform().drawable_size(units_w, units_h, pixels_w, pixels_h);
  Platform().show_frame(top_row, width, height, pitch,
                        FitPicture(pixels_w, pixels_h, g_platformConfig.fit), changed, count);
  if (measured) NoteFrameShown();
}

// The client area the game knows (the window's, or while a demo plays the
// demo's, see ConsoleResize) in real pixels, and the picture's place in it.
bool DrawSizeOfDisplay(int& width, int& height) {
  ConsoleState client = ConsoleQuery();
  int units_w = 1, units_h = 1, pixels_w = 1, pixels_h = 1;
  if (!Platform().drawable_size(units_w, units_h, pixels_w, pixels_h))
    units_w = units_h = pixels_w = pixels_h = 1;  // no window system: a unit is a pixel
  FitRect place = FitPictureInPixels(client.width, client.height, units_w, units_h, pixels_w,
                                     pixels_h, g_platformConfig.fit);
  if (place.w <= 0 || place.h <= 0) return false;  // a window made as small as it goes
  width = place.w, height = place.h;
  return true;
}

}  // namespace

const DisplayPort kHostDisplay = {OpenDisplay, CloseDisplay, PresentOnDisplay, SetDisplayActive,
                                  DrawSizeOfDisplay};

// --frame-stats: how steady the frames came in the window.
void PrintFramePacing(void) {
  FramePacing p = PacingSoFar();
  if (p.intervals == 0) {
    std::fprintf(stderr, "quibbletronix: frame intervals: too few frames were shown in a window\n");
    return;
  }
  std::fprintf(stderr,
               "quibbletronix: frame intervals: %ld, median %.2f ms, 99th percentile %.2f ms, "
               "longest %.2f ms, %.1f frames a second\n",
               p.intervals, p.median_ms, p.p99_ms, p.max_ms, p.rate_fps);
}

bool WriteScreenshot(std::string& error) {
  const std::string& path = g_platformConfig.screenshot_file;
  if (path.empty()) return true;
  // A screenshot that was asked for and not written is a failure.
  if (g_lastFrame.empty()) {
    error = "no frame was shown, so no screenshot was written to \"" + files::Printable(path) + "\"";
    return false;
  }
  return WritePng(path, g_lastFrame.data(), g_lastWidth, g_lastHeight, error);
}
