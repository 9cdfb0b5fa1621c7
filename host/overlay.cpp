// The words over the picture, composed onto a copy of the frame.
#include "host/overlay.h"

#include <algorithm>
#include <chrono>
#include <deque>
#include <map>

#include "host/console_font.h"

namespace {
using Clock = std::chrono::steady_clock;
const auto kNoticeShown = std::chrono::milliseconds(4000);
const auto kNoticeFades = std::chrono::milliseconds(1000);  // the last of those
const size_t kMostNotices = 4;
const char kPauseHint[] = "P plays - the mouse steers - Esc lets the mouse go - F1 keys";

struct Notice {
  std::string text;
  Clock::time_point until;
};

bool g_enabled = true;
bool g_paused = false;
bool g_keyList = false;
std::vector<std::string> g_keyLines;
std::deque<Notice> g_notices;
bool g_wordsBefore = false;  // the picture shown before had words over it
std::vector<uint32_t> g_copy;

// A run of text as the console's font draws it: its ink, 0 to 255.
struct Run {
  int width = 0, height = 0;
  std::vector<uint8_t> ink;
};

const Run& RunOf(const std::string& text) {
  static std::map<std::string, Run> runs;
  auto found = runs.find(text);
  if (found != runs.end()) return found->second;
  if (runs.size() > 64) runs.clear();  // notices come and go
  Run& run = runs[text];
  std::vector<uint32_t> pixels;
  if (!text.empty() && DrawConsoleText(text, pixels, run.width, run.height)) {
    // Black on white: the ink is how far from white.
    run.ink.resize(pixels.size());
    for (size_t i = 0; i < pixels.size(); i++) run.ink[i] = static_cast<uint8_t>(255 - (pixels[i] & 0xFF));
  } else {
    run.width = run.height = 0;
  }
  return run;
}

// The words on one copy of the picture, `scale` picture pixels a font pixel.
class Canvas {
 public:
  Canvas(uint32_t* pixels, int width, int height, int scale)
      : pixels_(pixels), width_(width), height_(height), scale_(scale) {}

  // Darkens the rectangle behind the words by `strength` (0 to 256).
  void Shade(int x0, int y0, int x1, int y1, int strength) {
    x0 = std::max(x0, 0), y0 = std::max(y0, 0);
    x1 = std::min(x1, width_), y1 = std::min(y1, height_);
    const uint32_t keep = 256 - static_cast<uint32_t>(strength * 3 / 4);
    for (int y = y0; y < y1; y++) {
      uint32_t* row = pixels_ + static_cast<ptrdiff_t>(y) * width_;
      for (int x = x0; x < x1; x++) {
        const uint32_t p = row[x];
        row[x] = (((p >> 16 & 0xFF) * keep >> 8) << 16) | (((p >> 8 & 0xFF) * keep >> 8) << 8) |
                 ((p & 0xFF) * keep >> 8);
      }
    }
  }

  // Writes the run in white at (x, y), its ink times `strength` (0 to 256).
  void Write(const Run& run, int x, int y, int strength) {
    for (int ry = 0; ry < run.height * scale_; ry++) {
      const int py = y + ry;
      if (py < 0 || py >= height_) continue;
      uint32_t* row = pixels_ + static_cast<ptrdiff_t>(py) * width_;
      const uint8_t* ink = &run.ink[static_cast<size_t>(ry / scale_) * run.width];
      for (int rx = 0; rx < run.width * scale_; rx++) {
        const int px = x + rx;
        if (px < 0 || px >= width_) continue;
        const uint32_t a = ink[rx / scale_] * static_cast<uint32_t>(strength) >> 8;
        if (a == 0) continue;
        const uint32_t p = row[px];
        auto mix = [a](uint32_t c) { return c + ((255 - c) * a + 127) / 255; };
        row[px] = mix(p >> 16 & 0xFF) << 16 | mix(p >> 8 & 0xFF) << 8 | mix(p & 0xFF);
      }
    }
  }

  // Lines in a shaded box, centred across the picture, its top at y; the
  // box's bottom.
  int Box(const std::vector<std::string>& lines, int y, int strength) {
    int widest = 0, tall = 0;
    for (const std::string& line : lines) {
      const Run& run = RunOf(line);
      widest = std::max(widest, run.width);
      tall += run.height;
    }
    const int pad = 4 * scale_;
    const int box_w = widest * scale_ + 2 * pad, box_h = tall * scale_ + 2 * pad;
    const int x = (width_ - box_w) / 2;
    Shade(x, y, x + box_w, y + box_h, strength);
    int line_y = y + pad;
    for (const std::string& line : lines) {
      const Run& run = RunOf(line);
      Write(run, x + pad, line_y, strength);
      line_y += run.height * scale_;
    }
    return y + box_h;
  }

 private:
  uint32_t* pixels_;
  int width_, height_, scale_;
};

// The strength of a notice now: whole, then fading to nothing.
int Strength(const Notice& notice, Clock::time_point now) {
  const auto left = notice.until - now;
  if (left >= kNoticeFades) return 256;
  return static_cast<int>(256 * std::chrono::duration<double>(left) /
                          std::chrono::duration<double>(kNoticeFades));
}

}  // namespace

void OverlayEnable(bool enabled) {
  g_enabled = enabled;
  g_keyList = false;
  g_notices.clear();
}
void OverlaySetKeyList(const std::vector<std::string>& lines) { g_keyLines = lines; }
void OverlayNotePaused(bool paused) { g_paused = paused; }

void OverlayNotice(const std::string& text) {
  g_notices.push_back(Notice{text, Clock::now() + kNoticeShown});
  while (g_notices.size() > kMostNotices) g_notices.pop_front();
}

void OverlayToggleKeyList(void) { g_keyList = !g_keyList; }
bool OverlayHideKeyList(void) {
  const bool shown = g_keyList;
  g_keyList = false;
  return shown;
}
bool OverlayKeyListShown(void) { return g_keyList; }

int OverlayScale(int height) { return std::max(1, (height + 270) / 720); }

const uint32_t* OverlayOnto(const uint32_t* top_row, int width, int height, ptrdiff_t& pitch,
                            bool& whole) {
  const Clock::time_point now = Clock::now();
  while (!g_notices.empty() && g_notices.front().until <= now) g_notices.pop_front();
  const bool words = g_enabled && (g_paused || g_keyList || !g_notices.empty()) && width > 0 &&
                     height > 0;
  whole = words || g_wordsBefore;
  g_wordsBefore = words;
  if (!words) return top_row;
  g_copy.resize(static_cast<size_t>(width) * height);
  for (int y = 0; y < height; y++)
    std::copy_n(top_row + y * pitch, width, &g_copy[static_cast<size_t>(y) * width]);
  pitch = width;
  const int scale = OverlayScale(height);
  Canvas canvas(g_copy.data(), width, height, scale);
  // The key list alone, in the middle; else the hint below the pause sign
  // in the middle, clear of the score at the top and of the picture's
  // edges, and the notices below it.
  if (g_keyList && !g_keyLines.empty()) {
    int tall = 0;
    for (const std::string& line : g_keyLines) tall += RunOf(line).height * scale;
    canvas.Box(g_keyLines, std::max(0, (height - tall) / 2 - 4 * scale), 256);
    return g_copy.data();
  }
  int y = height * 2 / 3;
  if (g_paused) y = canvas.Box({kPauseHint}, y, 256) + 2 * scale;
  for (const Notice& notice : g_notices)
    y = canvas.Box({notice.text}, y, Strength(notice, now)) + 2 * scale;
  return g_copy.data();
}
