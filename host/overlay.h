// Words over the picture the window shows: the pause's hint, the key list
// (F1) and short notices. They are composed onto a copy of each frame on
// its way to the back-end, after the frame that --screenshot keeps was
// taken: nothing of them reaches the screenshot, the trace, a demo or the
// game's state. They are drawn in the console's face, scaled to the
// picture: sharp at 640x480, as readable at 4K.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// hints = no, --no-hints: no words at all. Each run starts with none
// shown (no notice, no key list) and enables them or not.
void OverlayEnable(bool enabled);
// The lines F1 shows.
void OverlaySetKeyList(const std::vector<std::string>& lines);
// The game says each frame whether it is paused: the hint shows while it is.
void OverlayNotePaused(bool paused);
// A notice shown for a few seconds, fading out; the newest below the others.
void OverlayNotice(const std::string& text);
// F1: the key list shown or taken away (and Escape's release takes it
// away). HideKeyList: false when it was not shown.
void OverlayToggleKeyList(void);
bool OverlayHideKeyList(void);
bool OverlayKeyListShown(void);

// The picture to show for a frame (width by height, rows `pitch` apart):
// the frame itself when no words are over it, else a copy with them, and
// `pitch` then the copy's. `whole`: the back-end must show the picture
// whole, not only the cells that changed (words are over it now, or were
// over the picture before).
const uint32_t* OverlayOnto(const uint32_t* top_row, int width, int height, ptrdiff_t& pitch,
                            bool& whole);

// The scale of the words on a picture `height` pixels tall: 1 up to 1080
// rows, 2 at 1440, 3 at 4K.
int OverlayScale(int height);
