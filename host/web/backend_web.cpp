// The window in the browser, through emscripten's html5.h: the page's
// canvas is the client area and shows the console, or the 3D display
// scaled to fit with its 4:3 shape kept. The page's keyboard, the canvas's
// mouse, the pointer lock and the page's size become input events, queued
// as they come and handed on at each pump like SDL's events.
//
// The frame loop is the game's own: where the native window sleeps (the
// 60 Hz pace of a swap, the idle wait of the pump) this one hands the page
// back to the browser until its next animation frame or timer (emscripten's
// Asyncify), so the page keeps drawing and taking input.
//
// The pointer: a click on the canvas takes the pointer lock. Losing it (the
// player pressed Escape, or the page lost the focus) is the window's focus
// loss, and a click that takes it again is the focus coming back, with the
// mouse device's re-acquire as on the native window.
//
// The page's keys are the game's only where the browser has no use for
// them (BrowserKeepsKey); touch stands for the mouse and the P key.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "events/event.h"
#include "host/backend.h"
#include "host/fit.h"
#include "host/host.h"
#include "host/retrace_tick.h"
#include "host/web/keys_web.h"
#include "host/web/rgba.h"
#include "host/window_api.h"

namespace {
const char kCanvas[] = "#screen";

std::vector<InputEvent> g_events;  // as they came, until the next pump
bool g_window = false;
bool g_focus = true;      // the page's focus with the pointer lock, as the window's focus
bool g_locked = false;    // the canvas holds the pointer lock
bool g_wanted = false;    // the game wants the pointer: a click takes the lock
bool g_releasing = false; // the lock is being given back by the game, not lost
unsigned g_buttons = 0;   // bit n: mouse button n down
bool g_showingFrame = false;
bool g_mustRedraw = true;
int g_lastW = -1, g_lastH = -1;
std::vector<uint32_t> g_rgba;  // the picture on its way to the canvas

using PassClock = std::chrono::steady_clock;
PassClock::time_point g_nextRetrace{};
PassClock::time_point g_lastYield = PassClock::now();

EM_JS(void, qtx_set_title, (const char* title), { document.title = UTF8ToString(title); });

// The canvas's drawn size follows its size on the page; true when it
// changed, which clears the canvas.
EM_JS(int, qtx_client_size, (int* width, int* height), {
  const canvas = document.querySelector("#screen");
  const w = Math.max(1, Math.round(canvas.clientWidth)), h = Math.max(1, Math.round(canvas.clientHeight));
  HEAP32[width >> 2] = w;
  HEAP32[height >> 2] = h;
  if (canvas.width === w && canvas.height === h) return 0;
  canvas.width = w; canvas.height = h;
  return 1;
});

// The canvas's size on the page, and a whole picture next when it changed.
void ClientSize(int& width, int& height) {
  if (qtx_client_size(&width, &height)) g_mustRedraw = true;
}

// Draws width by height RGBA pixels on the canvas at (x, y), scaled to
// w by h when that is not their size (taking the nearest pixel, as the
// native window does), the rest in grey level `background`. With `rects`
// (count of them, each x, y, w, h in the picture) only those parts are
// new, and only they go to the canvas, where the rest of the picture
// already is. The picture is kept in one ImageData of its size (and, to
// be scaled, in a canvas of its own), made again only when the size
// changes: a pass makes no new buffer.
EM_JS(void, qtx_show, (const uint8_t* rgba, int width, int height, int x, int y, int w, int h,
                       int background, const DisplayRect* rects, int count), {
  const canvas = document.querySelector("#screen");
  const page = Module.qtxShown || (Module.qtxShown = { context: canvas.getContext("2d", { alpha: false }) });
  if (!page.image || page.image.width !== width || page.image.height !== height) {
    page.image = new ImageData(width, height);
    page.frame = null;
  }
  const context = page.context, image = page.image, row = width * 4;
  const asIs = w === width && h === height;
  if (!asIs && !page.frame) {
    page.frame = document.createElement("canvas");
    page.frame.width = width; page.frame.height = height;
  }
  const target = asIs ? context : page.frame.getContext("2d");
  const put = (rx, ry, rw, rh) => {
    image.data.set(HEAPU8.subarray(rgba + ry * row, rgba + (ry + rh) * row), ry * row);
    if (asIs) target.putImageData(image, x, y, rx, ry, rw, rh);
    else target.putImageData(image, 0, 0, rx, ry, rw, rh);
  };
  if (rects) {
    for (let i = 0; i < count; i++) {
      const at = (rects >> 2) + i * 4;
      put(HEAP32[at], HEAP32[at + 1], HEAP32[at + 2], HEAP32[at + 3]);
    }
  } else {
    context.fillStyle = `rgb(${background},${background},${background})`;
    context.fillRect(0, 0, canvas.width, canvas.height);
    put(0, 0, width, height);
  }
  if (!asIs && (!rects || count > 0)) {
    context.imageSmoothingEnabled = false;
    context.drawImage(page.frame, x, y, w, h);
  }
});

EM_JS(void, qtx_show_notice, (const char* caption, const char* text), {
  Module.qtxNotice(UTF8ToString(caption), UTF8ToString(text));
});

// Hands the page back to the browser until the next animation frame at or
// after `due` (performance.now() milliseconds).
EM_ASYNC_JS(void, qtx_wait_animation_frame, (double due), {
  await new Promise(resolve => {
    const step = now => (now >= due - 1 ? resolve() : requestAnimationFrame(step));
    requestAnimationFrame(step);
  });
});

EM_JS(double, qtx_page_now, (), { return performance.now(); });

EM_JS(void, qtx_note_pass, (long pass, double handed_back_ms), {
  Module.qtxPass(pass, handed_back_ms);
});

void Queue(EventKind kind, long x = 0, long y = 0, int code = 0, bool down = false) {
  g_events.push_back({.kind = kind, .code = code, .down = down, .held = g_buttons, .x = x, .y = y});
}

void QueueFocus(bool gained) {
  if (gained == g_focus) return;
  g_focus = gained;
  Queue(EventKind::kFocus, 0, 0, 0, gained);
}

EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* key, void*) {
  int vk = VkFromWebKey(key->code, key->key);
  bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
  // Alt+Enter switches the page between the window and the full screen; the
  // game still sees it as the system key it is.
  if (down && !key->repeat && vk == VK_RETURN && key->altKey) {
    EmscriptenFullscreenChangeEvent state;
    if (emscripten_get_fullscreen_status(&state) == EMSCRIPTEN_RESULT_SUCCESS && state.isFullscreen) {
      emscripten_exit_fullscreen();
    } else {
      emscripten_request_fullscreen(kCanvas, 0);
    }
  }
  // The browser keeps the keys the game has no use for, and its own.
  if (vk == 0 || BrowserKeepsKey(vk, key->ctrlKey, key->altKey, key->metaKey)) return EM_FALSE;
  Queue(EventKind::kKey, 0, 0, vk, down);
  return EM_TRUE;
}

// The mouse device's button number of a DOM button; -1 for none.
int ButtonNumber(unsigned short button) {
  switch (button) {
    case 0: return 0;
    case 2: return 1;
    case 1: return 2;
    case 3: return 3;
    default: return -1;
  }
}

unsigned ButtonBit(unsigned short button) {
  return ButtonNumber(button) >= 0 ? 1u << ButtonNumber(button) : 0;
}

EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* mouse, void*) {
  switch (type) {
    case EMSCRIPTEN_EVENT_MOUSEMOVE:
      if (mouse->movementX || mouse->movementY) {
        Queue(EventKind::kMotion, mouse->movementX, mouse->movementY);
      }
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEDOWN:
      // Taking the lock back is how the window gets its focus again, so a
      // click takes it while the window is out of focus too.
      if (!g_locked && (g_wanted || !g_focus)) emscripten_request_pointerlock(kCanvas, 0);
      g_buttons |= ButtonBit(mouse->button);
      if (ButtonNumber(mouse->button) >= 0) {
        Queue(EventKind::kButton, 0, 0, ButtonNumber(mouse->button), true);
      }
      return EM_TRUE;
    case EMSCRIPTEN_EVENT_MOUSEUP:
      g_buttons &= ~ButtonBit(mouse->button);
      if (ButtonNumber(mouse->button) >= 0) {
        Queue(EventKind::kButton, 0, 0, ButtonNumber(mouse->button), false);
      }
      return EM_TRUE;
    default:
      return EM_FALSE;
  }
}

EM_BOOL OnWheel(int, const EmscriptenWheelEvent* wheel, void*) {
  // A step away from the player is +120, as the native wheel.
  if (wheel->deltaY != 0) Queue(EventKind::kWheel, wheel->deltaY < 0 ? 120 : -120);
  return EM_TRUE;
}

// Touch, as the mouse and the keys it stands for: a tap is the P key, one
// finger's drag the mouse's motion, two fingers the right button held
// while their middle moves. They reach the game as those events, through
// the one input path, so that a demo recorded with touch replays as one
// recorded with the mouse.
struct Touch {
  int fingers = 0;
  double x = 0, y = 0;     // the middle of the fingers, less the motion not yet sent
  double travel = 0;       // since the first finger came down
  bool may_tap = false;    // one finger, down briefly, hardly moved
  bool right = false;      // two fingers: the right button is down
  double since_ms = 0;     // when the first finger came down
} g_touch;

const double kTapTravel = 12;   // pixels a tap may move
const double kTapMs = 400;      // and how long it may last

EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* touch, void*) {
  const bool ending = type == EMSCRIPTEN_EVENT_TOUCHEND || type == EMSCRIPTEN_EVENT_TOUCHCANCEL;
  int fingers = 0;
  double x = 0, y = 0;
  for (int i = 0; i < touch->numTouches; i++) {
    const EmscriptenTouchPoint& point = touch->touches[i];
    if (ending && point.isChanged) continue;
    fingers++;
    x += point.targetX;
    y += point.targetY;
  }
  if (fingers > 0) {
    x /= fingers;
    y /= fingers;
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHSTART && g_touch.fingers == 0) {
    g_touch.may_tap = true;
    g_touch.travel = 0;
    g_touch.since_ms = emscripten_get_now();
  }
  if (fingers >= 2) g_touch.may_tap = false;
  if (fingers >= 2 && !g_touch.right) {
    g_touch.right = true;
    g_buttons |= ButtonBit(2);
    Queue(EventKind::kButton, 0, 0, ButtonNumber(2), true);
  }
  if (type == EMSCRIPTEN_EVENT_TOUCHMOVE && fingers == g_touch.fingers) {
    long dx = std::lround(x - g_touch.x), dy = std::lround(y - g_touch.y);
    if (dx || dy) {
      g_touch.travel += std::abs(dx) + std::abs(dy);
      if (g_touch.travel > kTapTravel) g_touch.may_tap = false;
      Queue(EventKind::kMotion, dx, dy);
    }
    // What was not sent is sent with the next motion.
    x = g_touch.x + dx;
    y = g_touch.y + dy;
  }
  if (fingers < 2 && g_touch.right) {
    g_touch.right = false;
    g_buttons &= ~ButtonBit(2);
    Queue(EventKind::kButton, 0, 0, ButtonNumber(2), false);
  }
  if (ending && fingers == 0 && type == EMSCRIPTEN_EVENT_TOUCHEND && g_touch.may_tap &&
      emscripten_get_now() - g_touch.since_ms <= kTapMs) {
    Queue(EventKind::kKey, 0, 0, 'P', true);
    Queue(EventKind::kKey, 0, 0, 'P', false);
  }
  g_touch.fingers = fingers;
  g_touch.x = x;
  g_touch.y = y;
  return EM_TRUE;  // no scrolling, and no mouse events made up from it
}

EM_BOOL OnPointerLock(int, const EmscriptenPointerlockChangeEvent* change, void*) {
  bool locked = change->isActive;
  if (locked == g_locked) return EM_TRUE;
  g_locked = locked;
  if (locked) {
    QueueFocus(true);
  } else if (g_releasing) {
    g_releasing = false;
  } else {
    QueueFocus(false);
  }
  return EM_TRUE;
}

EM_BOOL OnPageFocus(int type, const EmscriptenFocusEvent*, void*) {
  QueueFocus(type == EMSCRIPTEN_EVENT_FOCUS);
  return EM_FALSE;
}

void NoteClientSize(void) {
  int w = 0, h = 0;
  ClientSize(w, h);
  if (w == g_lastW && h == g_lastH) return;
  g_lastW = w;
  g_lastH = h;
  g_mustRedraw = true;
  Queue(EventKind::kSize, w, h);
}

EM_BOOL OnResize(int, const EmscriptenUiEvent*, void*) {
  NoteClientSize();
  return EM_FALSE;
}

// The frame on the canvas: what the next frame's changed rectangles are
// changes of (none when the canvas shows something else, or has been
// cleared by a change of its size).
struct Shown {
  bool frame = false;
  int width = 0, height = 0;
  FitRect place{};
} g_shown;

void Show(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, const FitRect& place,
          int background) {
  ToRgba(top_row, width, height, pitch, g_rgba);
  qtx_show(reinterpret_cast<const uint8_t*>(g_rgba.data()), width, height, place.x, place.y,
           place.w, place.h, background, nullptr, 0);
}

// As the native window copies only the changed cells: only the changed
// rectangles of a frame where the last one is, the whole of any other.
void ShowChanged(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                 const FitRect& place, const DisplayRect* changed, int count) {
  const bool same = g_shown.frame && !g_mustRedraw && g_shown.width == width &&
                    g_shown.height == height && g_shown.place.x == place.x &&
                    g_shown.place.y == place.y && g_shown.place.w == place.w &&
                    g_shown.place.h == place.h;
  g_shown = Shown{true, width, height, place};
  g_mustRedraw = false;
  if (!same || !changed) {
    Show(top_row, width, height, pitch, place, 0);
    return;
  }
  g_rgba.resize(static_cast<size_t>(width) * height);
  for (int i = 0; i < count; i++) {
    const DisplayRect& r = changed[i];
    ToRgbaRect(top_row, width, pitch, r.x, r.y, r.w, r.h, g_rgba.data());
  }
  // The page reads the rectangles where they are, four ints each.
  static_assert(sizeof(DisplayRect) == 4 * sizeof(int), "a rectangle is four ints");
  qtx_show(reinterpret_cast<const uint8_t*>(g_rgba.data()), width, height, place.x, place.y,
           place.w, place.h, 0, changed, count);
}

// Milliseconds of the page's clock at a time point of the pass clock.
double PageTime(PassClock::time_point when) {
  auto ahead = std::chrono::duration<double, std::milli>(when - PassClock::now()).count();
  return qtx_page_now() + ahead;
}

// Hands the page back to the browser for a moment when the run has not
// for a while (headless, where nothing waits, or a loop without swaps), so
// that the page stays alive while the run goes as fast as it can; the
// page is told each pass and how long it had, which is no part of a pass.
void NotePass(void) {
  static double handed_back_ms = 0;
  qtx_note_pass(MessagePassCount(), handed_back_ms);
  handed_back_ms = 0;
  auto now = PassClock::now();
  if (now - g_lastYield > std::chrono::milliseconds(50)) {
    emscripten_sleep(0);
    g_lastYield = PassClock::now();
    handed_back_ms = std::chrono::duration<double, std::milli>(g_lastYield - now).count();
  }
}

bool CreateWindow(const char* title, int, int, std::string&) {
  // The page decides the canvas's size; the asked-for size is only the
  // native window's first one.
  qtx_set_title(title);
  g_window = true;
  g_lastW = g_lastH = -1;
  g_mustRedraw = true;
  g_showingFrame = false;
  return true;
}

bool Start(const char* title, int width, int height, std::string& error) {
  emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnKey);
  emscripten_set_mousemove_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mousedown_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_mouseup_callback(kCanvas, nullptr, EM_FALSE, OnMouse);
  emscripten_set_wheel_callback(kCanvas, nullptr, EM_FALSE, OnWheel);
  emscripten_set_touchstart_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchmove_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchend_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_touchcancel_callback(kCanvas, nullptr, EM_FALSE, OnTouch);
  emscripten_set_pointerlockchange_callback(EMSCRIPTEN_EVENT_TARGET_DOCUMENT, nullptr, EM_FALSE,
                                            OnPointerLock);
  emscripten_set_focus_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageFocus);
  emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnPageFocus);
  emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, nullptr, EM_FALSE, OnResize);
  return CreateWindow(title, width, height, error);
}

void ReleasePointer(void) {
  if (g_locked && !g_releasing) {
    g_releasing = true;
    emscripten_exit_pointerlock();
  }
}

void DestroyWindow(void) {
  ReleasePointer();
  g_window = false;
}

void Finish(void) { DestroyWindow(); }

void ShowWindow(int& width, int& height, int& x, int& y) {
  ClientSize(width, height);
  g_lastW = width;
  g_lastH = height;
  x = y = 0;
}

void PumpEvents(int wait_ms, std::vector<InputEvent>& input) {
  NotePass();
  if (!g_window) return;
  if (wait_ms > 0 && g_events.empty()) {
    emscripten_sleep(wait_ms);
    g_lastYield = PassClock::now();
  }
  input.insert(input.end(), g_events.begin(), g_events.end());
  g_events.clear();
}

// The pointer lock needs a click: a game that wants the pointer gets it
// with the player's next click on the canvas; one that no longer wants it
// gives the lock back at once.
void CapturePointer(bool captured) {
  g_wanted = captured;
  if (!captured) ReleasePointer();
}

bool ShowMessageBox(const char* caption, const char* text) {
  ReleasePointer();
  qtx_show_notice(caption, text);
  return true;
}

void ShowConsole(const uint32_t* pixels, int width, int height, bool changed) {
  if (!g_window) return;
  if (!changed && !g_mustRedraw && !g_showingFrame) return;
  g_mustRedraw = false;
  g_showingFrame = false;
  g_shown.frame = false;
  if (width > 0 && height > 0) Show(pixels, width, height, width, FitRect{0, 0, width, height}, 255);
}

void ShowFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
               const FitRect& place, const DisplayRect* changed, int count) {
  if (!g_window) return;
  ShowChanged(top_row, width, height, pitch, place, changed, count);
  g_showingFrame = true;
}

// The canvas is drawn at its size on the page: a unit is a pixel.
bool DrawableSize(int& units_w, int& units_h, int& pixels_w, int& pixels_h) {
  if (!g_window) return false;
  ClientSize(units_w, units_h);
  pixels_w = units_w;
  pixels_h = units_h;
  return true;
}

// Waits for the animation frame of the next tick of a 60 Hz pace, as the
// native window sleeps to it: a browser that draws faster shows no more
// passes, and a pass more than a tick late starts the count anew.
void WaitRetrace(void) {
  qtx_wait_animation_frame(PageTime(NextRetraceTick(g_nextRetrace)));
  g_lastYield = PassClock::now();
}

uint32_t Milliseconds(void) {
  static const auto start = PassClock::now();
  return static_cast<uint32_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(PassClock::now() - start).count());
}

// The page stays as long as its run: it is never lost under it.
bool Lost(std::string&) { return false; }

// The page's size is the page's, and its full screen needs the player's
// key (Alt+Enter): a place asked for is left unused, and the window has no
// place of its own to keep.
void PlaceWindow(bool, int, int, bool) {}
WindowPlacement Placement(bool) { return WindowPlacement(); }

// Headless in the page: the window, console and display in memory, as
// natively, but the page is still handed back now and then.
void PumpHeadless(int, std::vector<InputEvent>&) { NotePass(); }
}  // namespace

const Backend& WebBackend(void) {
  static const Backend backend = {Start,         Finish,         CreateWindow,   ShowWindow,
                                  DestroyWindow, PumpEvents,     ShowConsole,    ShowFrame,
                                  DrawableSize,  WaitRetrace,    CapturePointer, ShowMessageBox,
                                  Milliseconds,  Lost,           PlaceWindow,    Placement,
                                  nullptr};
  return backend;
}

const Backend& WebHeadlessBackend(void) {
  static const Backend backend = [] {
    Backend b = HeadlessBackend();
    b.pump_events = PumpHeadless;
    return b;
  }();
  return backend;
}

// The page's files are in its working folder (page.js puts them there):
// there is no program folder to look in.
std::string ProgramFolder(void) { return ""; }
