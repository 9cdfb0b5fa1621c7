// The book-keeping of a window on a desktop, the same for every native
// back-end (SDL's, the Windows API's): where the player asked it to open,
// what of its client area the game was last told, its own size and place
// as a window (for the settings and for leaving the full screen), and the
// bounds of its size. Plain numbers in and out: each back-end asks its
// window system and does what this answers.
#pragma once
#include <vector>

#include "events/grammar.h"
#include "host/host.h"

// The smallest client area the player can make, and the largest: no side
// larger than a demo's size line may say, so that a recorded resize reads
// back.
constexpr int kMinClientWidth = 160, kMinClientHeight = 120;
constexpr int kMaxClientSide = kMaxSize;

// A rectangle on the desktop: a window's client area, a screen.
struct DesktopRect {
  int x = 0, y = 0, width = 0, height = 0;
};

// The client area as the window system reports it now.
struct ClientArea {
  DesktopRect rect;
  bool full_screen = false;
  bool minimized = false;  // its size and place then are none of the player's
};

// Whether enough of `window` (64x32 at least) is on one of `screens`: a
// place remembered from another set of screens may be on none of these.
bool PlaceIsOnAScreen(const DesktopRect& window, const std::vector<DesktopRect>& screens);

class DesktopWindow {
 public:
  // A window made anew, not yet shown: the game has been told nothing of it.
  void Forget(void);
  // Before it is shown: its place, when `placed`, and whether it opens full
  // screen.
  void Ask(bool placed, int x, int y, bool full_screen);
  bool PlaceAsked(void) const { return placed_; }
  int AskedX(void) const { return asked_x_; }
  int AskedY(void) const { return asked_y_; }
  bool OpensFullScreen(void) const { return open_full_screen_; }
  // Whether a window just shown has its client area elsewhere than asked
  // (a window manager that put its frame there): it must be moved again.
  bool MissedThePlace(const ClientArea& now) const;

  // Notes the client area reported: its size and place are the window's own
  // unless it is full screen or minimized.
  void Note(const ClientArea& now);
  void NoteFullScreen(bool full_screen) { now_.full_screen = full_screen; }
  // Notes the client area reported after a resize or a move; true when its
  // size (or its place) is not the one the game was last told, with what to
  // tell it now (each side of a size at most kMaxClientSide).
  bool SizeToTell(const ClientArea& now, long& width, long& height);
  bool PlaceToTell(const ClientArea& now, long& x, long& y);
  // The window is shown and settled, as `now`: the placement the player
  // starts from, and what the game is told first (its size bounded as
  // above).
  void Shown(const ClientArea& now, int& width, int& height, int& x, int& y);

  // The window's own size and place, to bring back on leaving the full
  // screen.
  DesktopRect Windowed(void) const;
  // As first shown, or as noted last (host.h).
  WindowPlacement Placement(bool as_shown) const { return as_shown ? shown_ : now_; }

 private:
  bool placed_ = false, open_full_screen_ = false;
  int asked_x_ = 0, asked_y_ = 0;
  bool told_size_ = false, told_place_ = false;
  long told_w_ = 0, told_h_ = 0, told_x_ = 0, told_y_ = 0;
  WindowPlacement shown_, now_;
};
