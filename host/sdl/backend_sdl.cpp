// The real window, through SDL2: a resizable desktop window whose client
// area shows the console, or the 3D display in its place for the fit mode
// (the board draws it at that size, in real pixels). Its keyboard, mouse,
// focus, size, move and close events become input events.
//
// Pictures go straight to the window's own surface (shared memory under
// X11), not through an SDL renderer: the frame is drawn in memory already,
// and a renderer would only copy it again, on a machine without a graphics
// card through a software OpenGL that costs many times the frame itself.
// The window surface has no retrace to wait for, so the swaps are paced
// here at 60 Hz, asleep between them.
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "events/event.h"
#include "host/backend.h"
#include "host/desktop_window.h"
#include "host/end_signals.h"
#include "host/overlay.h"
#include "host/retrace_tick.h"
#include "host/sdl/key_release_message.h"
#include "host/sdl/keys_sdl.h"
#include "host/sdl/lost_display.h"
#include "host/sdl/pad_sdl.h"
#include "host/sdl/video_driver_sdl.h"
#include "host/sdl/window_desktop.h"
#include "host/sdl/window_errors.h"

namespace {

SDL_Window* g_window = nullptr;
std::vector<InputEvent> g_events;  // the input of the pump under way
SDL_Surface* g_scaled = nullptr;  // a picture on its way to being scaled
bool g_showingFrame = false;     // what the window showed last
bool g_mustRedraw = true;
// The window's surface holds the last frame at its own size, placed at
// g_framePlace: a frame that changes only some of its cells updates only
// those.
bool g_frameOnSurface = false;
SDL_Surface* g_frameSurface = nullptr;
SDL_Rect g_framePlace{};
RetraceClock::time_point g_nextRetrace{};
// Where the window was asked to open, what the game was told of it, and the
// window as the player has it (for the settings kept at the end).
DesktopWindow g_book;

bool IsFullScreen(void) {
  return SDL_GetWindowFlags(g_window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP);
}

ClientArea Area(void) {
  ClientArea area;
  SDL_GetWindowPosition(g_window, &area.rect.x, &area.rect.y);
  SDL_GetWindowSize(g_window, &area.rect.width, &area.rect.height);
  area.full_screen = IsFullScreen();
  area.minimized = SDL_GetWindowFlags(g_window) & SDL_WINDOW_MINIMIZED;
  return area;
}

void NotePlacement(void) {
  if (g_window) g_book.Note(Area());
}

std::vector<DesktopRect> Screens(void) {
  std::vector<DesktopRect> screens;
  for (int i = 0; i < SDL_GetNumVideoDisplays(); i++) {
    SDL_Rect r;
    if (SDL_GetDisplayBounds(i, &r) == 0) screens.push_back(DesktopRect{r.x, r.y, r.w, r.h});
  }
  return screens;
}

unsigned ButtonsDown(void) {
  Uint32 state = SDL_GetMouseState(nullptr, nullptr);
  unsigned mask = 0;
  if (state & SDL_BUTTON_LMASK) mask |= 1;
  if (state & SDL_BUTTON_RMASK) mask |= 2;
  if (state & SDL_BUTTON_MMASK) mask |= 4;
  if (state & SDL_BUTTON_X1MASK) mask |= 8;
  return mask;
}

// Leaving full screen brings back the window's own size and place, also
// where the window system does not (without a window manager SDL takes the
// screen's size for the window's).
void ToggleFullScreen(void) {
  NotePlacement();
  const bool leaving = IsFullScreen();
  SDL_SetWindowFullscreen(g_window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
  if (leaving) {
    const DesktopRect back = g_book.Windowed();
    SDL_SetWindowSize(g_window, back.width, back.height);
    SDL_SetWindowPosition(g_window, back.x, back.y);
  }
  g_book.NoteFullScreen(IsFullScreen());
}

void Put(EventKind kind, long x = 0, long y = 0) {
  g_events.push_back({.kind = kind, .x = x, .y = y});
}

void NoteClientSize(void) {
  long w, h;
  if (!g_book.SizeToTell(Area(), w, h)) return;
  g_mustRedraw = true;
  g_frameOnSurface = false;
  Put(EventKind::kSize, w, h);
}

void NotePosition(void) {
  long x, y;
  if (g_book.PlaceToTell(Area(), x, y)) Put(EventKind::kMove, x, y);
}

void PutFocus(bool gained) {
  g_events.push_back({.kind = EventKind::kFocus, .down = gained, .held = ButtonsDown()});
}

// Escape lets the pointer go as a focus loss does (the window keeps the
// keyboard), unless it takes the key list away; a click in the window
// takes the pointer back as the focus's return.
bool g_pointerLetGo = false;

void LetThePointerGo(void) {
  if (!SDL_GetRelativeMouseMode()) return;  // the game does not hold it
  g_pointerLetGo = true;
  PutFocus(false);
}

// True when the click took the pointer back (and goes no further).
bool TakeThePointerBack(void) {
  if (!g_pointerLetGo) return false;
  g_pointerLetGo = false;
  PutFocus(true);
  return true;
}

void HandleKey(const SDL_KeyboardEvent& key) {
  bool down = key.type == SDL_KEYDOWN;
  // Alt+Enter switches between the window and the full screen; the game
  // still sees it as the system key it is.
  if (down && !key.repeat && key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)) {
    ToggleFullScreen();
  }
  g_events.push_back({.kind = EventKind::kKey,
                      .code = VkFromSdlKey(key.keysym.sym, key.keysym.mod & KMOD_NUM),
                      .down = down});
  if (!down && key.keysym.sym == SDLK_ESCAPE && !OverlayKeyListShown()) LetThePointerGo();
}

// The mouse device's button number of an SDL button; -1 for none.
int ButtonNumber(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return 0;
    case SDL_BUTTON_RIGHT: return 1;
    case SDL_BUTTON_MIDDLE: return 2;
    case SDL_BUTTON_X1: return 3;
    default: return -1;
  }
}

void HandleEvent(const SDL_Event& e) {
  if (IsPadEvent(e)) {
    HandlePadEvent(e, g_events);
    return;
  }
  switch (e.type) {
    case SDL_QUIT:
      Put(EventKind::kClose);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      break;
    case SDL_MOUSEMOTION:
      Put(EventKind::kMotion, e.motion.xrel, e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (e.type == SDL_MOUSEBUTTONDOWN && TakeThePointerBack()) break;
      if (ButtonNumber(e.button.button) >= 0) {
        g_events.push_back({.kind = EventKind::kButton,
                            .code = ButtonNumber(e.button.button),
                            .down = e.button.state == SDL_PRESSED});
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.y != 0) Put(EventKind::kWheel, e.wheel.y * 120);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: NoteClientSize(); break;
        case SDL_WINDOWEVENT_MOVED: NotePosition(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
          g_pointerLetGo = false;
          PutFocus(true);
          break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PutFocus(false); break;
        case SDL_WINDOWEVENT_EXPOSED:
          g_mustRedraw = true;
          g_frameOnSurface = false;
          break;
        case SDL_WINDOWEVENT_CLOSE: Put(EventKind::kClose); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// Copies width by height pixels, 0x00RRGGBB rows `pitch` apart (bottom-up
// when negative), to `to` at (x, y), top row first.
void CopyRows(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, SDL_Surface* to,
              int x, int y) {
  for (int row = 0; row < height; row++) {
    auto* line = static_cast<uint8_t*>(to->pixels) + (y + row) * to->pitch;
    std::copy_n(top_row + row * pitch, width, reinterpret_cast<uint32_t*>(line) + x);
  }
}

// Paints the parts of the surface outside `inside` in grey level `level`.
void FillAround(SDL_Surface* surface, const SDL_Rect& inside, Uint8 level) {
  const Uint32 colour = SDL_MapRGB(surface->format, level, level, level);
  const SDL_Rect bands[] = {
      {0, 0, surface->w, inside.y},
      {0, inside.y + inside.h, surface->w, surface->h - inside.y - inside.h},
      {0, inside.y, inside.x, inside.h},
      {inside.x + inside.w, inside.y, surface->w - inside.x - inside.w, inside.h},
  };
  for (const SDL_Rect& band : bands) {
    if (band.w > 0 && band.h > 0) SDL_FillRect(surface, &band, colour);
  }
}

// Copies the rectangles `changed` of the picture (as for DisplayPresent) to
// a surface that holds the frame before at `place`, and updates only those
// in the window.
void ShowChangedRects(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
                      const DisplayRect* changed, int count, const SDL_Rect& place) {
  static std::vector<SDL_Rect> rects;
  rects.clear();
  for (int i = 0; i < count; i++) {
    const DisplayRect& r = changed[i];
    int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    int x1 = std::min(r.x + r.w, width), y1 = std::min(r.y + r.h, height);
    if (x0 >= x1 || y0 >= y1) continue;
    CopyRows(top_row + y0 * pitch + x0, x1 - x0, y1 - y0, pitch, g_frameSurface, place.x + x0,
             place.y + y0);
    rects.push_back(SDL_Rect{place.x + x0, place.y + y0, x1 - x0, y1 - y0});
  }
  if (!rects.empty()) SDL_UpdateWindowSurfaceRects(g_window, rects.data(), (int)rects.size());
}

// Shows a picture (as for CopyRows) in the client area, scaled to fit with
// its 4:3 shape kept or at the top left as it is, the rest in grey level
// `background`. A picture shown at its own size goes straight to the
// window's surface (only its changed parts, when they are known and the
// surface holds the frame before); any other is copied to a surface of its
// own and scaled.
void Show(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, const FitRect* fitted,
          Uint8 background, const DisplayRect* changed = nullptr, int count = 0) {
  SDL_Surface* screen = SDL_GetWindowSurface(g_window);  // made anew after a resize
  if (!screen) return;
  const bool fit = fitted != nullptr;
  SDL_Rect place =
      fit ? SDL_Rect{fitted->x, fitted->y, fitted->w, fitted->h} : SDL_Rect{0, 0, width, height};
  bool as_is = place.w == width && place.h == height && place.x + width <= screen->w &&
               place.y + height <= screen->h && screen->format->format == SDL_PIXELFORMAT_RGB888 &&
               !SDL_MUSTLOCK(screen);
  bool same_place =
      g_frameOnSurface && screen == g_frameSurface && SDL_RectEquals(&place, &g_framePlace);
  g_frameOnSurface = fit && as_is;
  g_frameSurface = screen;
  g_framePlace = place;
  if (fit && as_is && changed && same_place) {
    ShowChangedRects(top_row, width, height, pitch, changed, count, place);
    return;
  }
  FillAround(screen, place, background);
  if (as_is) {
    CopyRows(top_row, width, height, pitch, screen, place.x, place.y);
  } else if (width > 0 && height > 0) {
    if (!g_scaled || g_scaled->w != width || g_scaled->h != height) {
      SDL_FreeSurface(g_scaled);
      g_scaled = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    }
    if (g_scaled) {
      CopyRows(top_row, width, height, pitch, g_scaled, 0, 0);
      SDL_BlitScaled(g_scaled, nullptr, screen, &place);
    }
  }
  SDL_UpdateWindowSurface(g_window);
}

bool CreateWindow(const char* title, int width, int height, std::string& error);

bool Start(const char* title, int width, int height, std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
  // The window surface in the system's own memory, not in an OpenGL texture
  // (SDL would make a GL context just to find out which to take).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SdlNameWindowsForTheDesktop();
  ChooseVideoDrivers();
  // Ctrl+C, SIGTERM and SIGHUP are caught as every native back-end does
  // (SDL would catch only the first two).
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = "cannot open a window: " + WhyNoVideoDriver() +
            "; run with --headless where there is no display";
    return false;
  }
  StartPads();
  // The window system's own messages come too: they tell its key releases
  // from those SDL makes up.
  SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
  // A game nobody can see is no game: stop before anything starts.
  if (!CreateWindow(title, width, height, error)) {
    SDL_Quit();
    return false;
  }
  CatchEndSignals();
  return true;
}

void DestroyWindow(void) {
  if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
  SDL_FreeSurface(g_scaled);
  NotePlacement();
  if (g_window) SDL_DestroyWindow(g_window);
  SettleWindowErrors();
  g_scaled = nullptr;
  g_window = nullptr;
}

void Finish(void) {
  LetEndSignalsGo();
  // A lost connection is left as it is: closing it would wait on it.
  if (DisplayConnectionLost()) return;
  DestroyWindow();
  SDL_Quit();
}

bool CreateWindow(const char* title, int width, int height, std::string& error) {
  if (g_window && !(SDL_GetWindowFlags(g_window) & SDL_WINDOW_SHOWN)) {
    SDL_SetWindowTitle(g_window, title);  // the window made at the start, not yet shown
    return true;
  }
  if (g_window) DestroyWindow();
  // In real pixels on a high-DPI desktop.
  g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height,
                              SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (g_window) {
    SDL_SetWindowMinimumSize(g_window, kMinClientWidth, kMinClientHeight);
    SDL_SetWindowMaximumSize(g_window, kMaxClientSide, kMaxClientSide);
    SdlSetWindowIcon(g_window);
  }
  if (!g_window || !SDL_GetWindowSurface(g_window)) {
    error = std::string("cannot create the window: ") + SDL_GetError();
    if (g_window) SDL_DestroyWindow(g_window);
    g_window = nullptr;
    return false;
  }
  WatchDisplayConnection(g_window);
  WatchWindowErrors(g_window);
  g_book.Forget();
  g_mustRedraw = true;
  g_showingFrame = false;
  g_frameOnSurface = false;
  return true;
}

void ShowWindow(int& width, int& height, int& x, int& y) {
  if (!g_window) return;
  SDL_StopTextInput();  // keys only: no input method gets in their way
  SDL_ShowWindow(g_window);
  SDL_RaiseWindow(g_window);
  // Once mapped, the window is where the window manager put it, and SDL
  // knows its frame: a window manager that took the place asked for the
  // frame's has the client area moved there now. The events of both stay
  // queued for the pump, which tells the game only what is new by then.
  SDL_PumpEvents();
  if (g_book.MissedThePlace(Area())) {
    SDL_SetWindowPosition(g_window, g_book.AskedX(), g_book.AskedY());
    SDL_PumpEvents();
  }
  NotePlacement();
  // Full screen once shown, as Alt+Enter does it: leaving it brings back
  // the window's own size and place.
  if (g_book.OpensFullScreen()) ToggleFullScreen();
  g_book.Shown(Area(), width, height, x, y);
}

// The events of one pump, and for each whether it is a key release that the
// window system itself sent (-1 where its messages cannot tell).
struct PumpedEvent {
  SDL_Event event;
  int system_release;
};

// kept: when the window loses the keyboard, SDL first releases every key
// held, just before the focus loss. The system does not: the key-up of a
// key held then goes elsewhere, and the game's table keeps it down. Those
// key-ups are left out: the releases right before a focus loss that no
// release of the window system brought (where its messages cannot tell,
// those stamped within 2 ms of the loss).
void DropReleasesBeforeFocusLoss(std::vector<PumpedEvent>& events) {
  for (size_t i = 0; i < events.size(); i++) {
    const SDL_Event& e = events[i].event;
    if (e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) continue;
    for (size_t j = i; j > 0 && events[j - 1].event.type == SDL_KEYUP; j--) {
      const PumpedEvent& up = events[j - 1];
      bool made_up = up.system_release >= 0 ? up.system_release == 0
                                            : e.window.timestamp - up.event.key.timestamp <= 2;
      if (!made_up) break;
      events[j - 1].event.type = SDL_FIRSTEVENT;  // nothing handles it
    }
  }
}

void PumpEvents(int wait_ms, std::vector<InputEvent>& input) {
  if (!g_window) return;
  static std::vector<PumpedEvent> events;
  events.clear();
  // A system message comes just before the event SDL makes of it (and is
  // only valid until the next poll): a key-up right after a key release of
  // the window system is that release.
  int after_message = -1;
  auto take = [&](const SDL_Event& e) {
    if (e.type == SDL_SYSWMEVENT) {
      after_message = IsKeyReleaseMessage(e.syswm.msg);
      return;
    }
    events.push_back(PumpedEvent{e, e.type == SDL_KEYUP ? after_message : 0});
    if (after_message > 0) after_message = 0;
  };
  SDL_Event e;
  if (wait_ms > 0 && SDL_WaitEventTimeout(&e, wait_ms)) take(e);
  while (SDL_PollEvent(&e)) take(e);
  DropReleasesBeforeFocusLoss(events);
  for (const PumpedEvent& pumped : events) HandleEvent(pumped.event);
  if (TakeWindowDestroyedElsewhere() || TakeEndSignal()) Put(EventKind::kClose);
  input.insert(input.end(), g_events.begin(), g_events.end());
  g_events.clear();
}

void CapturePointer(bool captured) {
  if (!g_window || captured == static_cast<bool>(SDL_GetRelativeMouseMode())) return;
  SDL_SetRelativeMouseMode(captured ? SDL_TRUE : SDL_FALSE);
}

bool ShowMessageBox(const char* caption, const char* text) {
  if (!g_window) return false;
  if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
  return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, g_window) == 0;
}

void ShowConsole(const uint32_t* pixels, int width, int height, bool changed) {
  if (!g_window) return;
  if (!changed && !g_mustRedraw && !g_showingFrame) return;
  g_mustRedraw = false;
  g_showingFrame = false;
  Show(pixels, std::max(width, 0), std::max(height, 0), width, nullptr, 255);
}

void ShowFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch,
               const FitRect& place, const DisplayRect* changed, int count) {
  if (!g_window) return;
  Show(top_row, width, height, pitch, &place, 0, changed, count);
  g_showingFrame = true;
}

bool DrawableSize(int& units_w, int& units_h, int& pixels_w, int& pixels_h) {
  if (!g_window) return false;
  SDL_GetWindowSize(g_window, &units_w, &units_h);
  SDL_GetWindowSizeInPixels(g_window, &pixels_w, &pixels_h);
  return true;
}

// Sleeps to the next tick of the 60 Hz pace.
void WaitRetrace(void) { std::this_thread::sleep_until(NextRetraceTick(g_nextRetrace)); }

uint32_t Milliseconds(void) { return SDL_GetTicks(); }

void PlaceWindow(bool placed, int x, int y, bool full_screen) {
  if (!g_window) return;
  int width, height;
  SDL_GetWindowSize(g_window, &width, &height);
  placed = placed && PlaceIsOnAScreen(DesktopRect{x, y, width, height}, Screens());
  g_book.Ask(placed, x, y, full_screen);
  if (placed) SDL_SetWindowPosition(g_window, x, y);
}

WindowPlacement Placement(bool as_shown) {
  if (!as_shown) NotePlacement();
  return g_book.Placement(as_shown);
}

int ScreenHeight(void) {
  SDL_Rect bounds;
  const int screen = g_window ? SDL_GetWindowDisplayIndex(g_window) : 0;
  return SDL_GetDisplayBounds(std::max(screen, 0), &bounds) == 0 ? bounds.h : 0;
}

bool Lost(std::string& why) {
  if (!DisplayConnectionLost()) return false;
  const char* display = SDL_getenv("DISPLAY");
  why = std::string("the connection to the display") +
        (display ? std::string(" \"") + display + "\"" : std::string()) +
        " was lost; the run ends here";
  return true;
}
}  // namespace

const Backend& SdlBackend(void) {
  static const Backend backend = {Start,         Finish,         CreateWindow,   ShowWindow,
                                  DestroyWindow, PumpEvents,     ShowConsole,    ShowFrame,
                                  DrawableSize,  WaitRetrace,    CapturePointer, ShowMessageBox,
                                  Milliseconds,  Lost,           PlaceWindow,    Placement,
                                  ScreenHeight};
  return backend;
}
