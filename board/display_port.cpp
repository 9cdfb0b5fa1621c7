// The board's calls to its display, passed on to the port the host
// registered.
#include "board/display_port.h"

namespace {
// Borrowed, not copied: the registered port must outlive its use here.
const DisplayPort* g_port = nullptr;
}

void SetDisplayPort(const DisplayPort* port) { g_port = port; }

void DisplayOpen(int width, int height) {
  // Only the port itself is checked, so its open, close, present and set_active must not be null.
  if (g_port) g_port->open(width, height);
}

void DisplayClose(void) {
  if (g_port) g_port->close();
}

void DisplayPresent(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool vsync,
                    const DisplayRect* changed, int count) {
  if (g_port) g_port->present(top_row, width, height, pitch, vsync, changed, count);
}

void DisplaySetActive(bool active) {
  if (g_port) g_port->set_active(active);
}

bool DisplayDrawSize(int& width, int& height) {
  // A port may leave draw_size null; then, as with no port, width and height stay untouched.
  return g_port && g_port->draw_size && g_port->draw_size(width, height);
}
