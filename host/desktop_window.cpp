/*
 * Turns each client area a back-end reports into two separate records: the window's own placement,
 * and what the game was last told. The reporting methods pass through Note first, then compare
 * with the told values. Ask belongs before the window is shown, Shown after it.
 */
#include "host/desktop_window.h"

#include <algorithm>

bool PlaceIsOnAScreen(const DesktopRect& window, const std::vector<DesktopRect>& screens) {
  for (const DesktopRect& screen : screens) {
    // The overlap is negative when the two are apart. A window at x 1900 on a screen 1920 wide
    // overlaps by 20 columns, under the 64 needed.
    const long x0 = std::max<long>(window.x, screen.x), y0 = std::max<long>(window.y, screen.y);
    const long x1 = std::min<long>(static_cast<long>(window.x) + window.width,
                                   static_cast<long>(screen.x) + screen.width);
    const long y1 = std::min<long>(static_cast<long>(window.y) + window.height,
                                   static_cast<long>(screen.y) + screen.height);
    if (x1 - x0 >= 64 && y1 - y0 >= 32) return true;
  }
  return false;
}

void DesktopWindow::Forget(void) { told_size_ = told_place_ = false; }

void DesktopWindow::Ask(bool placed, int x, int y, bool full_screen) {
  placed_ = placed;
  asked_x_ = x;
  asked_y_ = y;
  open_full_screen_ = full_screen;
}

bool DesktopWindow::MissedThePlace(const ClientArea& now) const {
  return placed_ && !now.full_screen && !now.minimized &&
         (now.rect.x != asked_x_ || now.rect.y != asked_y_);
}

void DesktopWindow::Note(const ClientArea& now) {
  now_.known = true;
  now_.full_screen = now.full_screen;
  // Returning here keeps the last windowed rectangle, which Windowed needs on leaving the full
  // screen.
  if (now.full_screen || now.minimized) return;
  now_.width = now.rect.width;
  now_.height = now.rect.height;
  now_.x = now.rect.x;
  now_.y = now.rect.y;
}

bool DesktopWindow::SizeToTell(const ClientArea& now, long& width, long& height) {
  Note(now);
  if (told_size_ && now.rect.width == told_w_ && now.rect.height == told_h_) return false;
  told_size_ = true;
  // Kept unbounded, so that the next report is compared like with like; only the answer is capped.
  told_w_ = now.rect.width;
  told_h_ = now.rect.height;
  width = std::min<long>(told_w_, kMaxClientSide);
  height = std::min<long>(told_h_, kMaxClientSide);
  return true;
}

bool DesktopWindow::PlaceToTell(const ClientArea& now, long& x, long& y) {
  Note(now);
  if (told_place_ && now.rect.x == told_x_ && now.rect.y == told_y_) return false;
  told_place_ = true;
  x = told_x_ = now.rect.x;
  y = told_y_ = now.rect.y;
  return true;
}

void DesktopWindow::Shown(const ClientArea& now, int& width, int& height, int& x, int& y) {
  Note(now);
  shown_ = now_;
  long w, h, left, top;
  // With both flags cleared the two calls below must fill their results, which are otherwise
  // uninitialised.
  told_size_ = told_place_ = false;
  SizeToTell(now, w, h);
  PlaceToTell(now, left, top);
  width = static_cast<int>(w);
  height = static_cast<int>(h);
  x = static_cast<int>(left);
  y = static_cast<int>(top);
}

DesktopRect DesktopWindow::Windowed(void) const {
  return DesktopRect{now_.x, now_.y, now_.width, now_.height};
}
