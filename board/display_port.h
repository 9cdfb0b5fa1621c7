// The surface the board shows its frames on: the program window when there
// is a window system, memory when headless. The board calls the functions
// below; they go to the port that the host registers at start-up, and to
// nowhere while none is registered (the board's own tests).
#pragma once
#include <cstddef>
#include <cstdint>

// A rectangle of a frame, x and y from the top left.
struct DisplayRect {
  int x, y, w, h;
};

// The size the display would have the next 3D frame drawn at, in real
// pixels: the rectangle the picture takes in the window now. False when it
// has none to ask for (the board then keeps its own size). Asked at the
// start of each frame by a board that follows the display.
bool DisplayDrawSize(int& width, int& height);
// The board opened (true) or shut down (false) its display of w by h pixels.
void DisplayOpen(int width, int height);
void DisplayClose(void);
// Shows one frame: 0x00RRGGBB pixels, top_row the first pixel of the top
// row, pitch the distance in pixels from one row to the next below it
// (negative for a bottom-up buffer). Waits for the vertical retrace when
// vsync is true and there is a window. `changed`, when not null, lists the
// `count` rectangles outside which the frame has the same pixels as the
// frame presented before: the window then copies only those.
void DisplayPresent(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool vsync,
                    const DisplayRect* changed = nullptr, int count = 0);
// The 3D display is taken (true) or handed back to the desktop (false):
// while it is handed back the window shows the text console.
void DisplaySetActive(bool active);

// What the host implements: one function for each call above.
struct DisplayPort {
  void (*open)(int width, int height);
  void (*close)(void);
  void (*present)(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool vsync,
                  const DisplayRect* changed, int count);
  void (*set_active)(bool active);
  bool (*draw_size)(int& width, int& height);
};
// The port the calls above go to from now on; null for none.
void SetDisplayPort(const DisplayPort* port);
