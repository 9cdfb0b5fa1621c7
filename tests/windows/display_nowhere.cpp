// The display of the board tests' Windows program: frames are shown
// nowhere. The tests read the board's own buffers back and need no window;
// the game's display, which needs a window system back-end, is not linked.
#include "board/display_port.h"

void DisplayOpen(int, int) {}
void DisplayClose(void) {}
void DisplayPresent(const uint32_t*, int, int, ptrdiff_t, bool, const DisplayRect*, int) {}
void DisplaySetActive(bool) {}
