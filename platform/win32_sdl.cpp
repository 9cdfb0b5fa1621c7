// The real window, through SDL2: a resizable desktop window whose client
// area shows the console, or the 3D display scaled to fit with its 4:3
// shape kept. Its keyboard, focus, size and close events become messages;
// its mouse feeds the mouse device.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dinput.h"
#include "platform/platform.h"
#include "platform/record.h"
#include "platform/win32.h"
#include "platform/window_layer.h"

namespace {
SDL_Window* g_window = nullptr;
SDL_Renderer* g_renderer = nullptr;
SDL_Texture* g_consoleTexture = nullptr;
int g_consoleTextureW = 0, g_consoleTextureH = 0;
SDL_Texture* g_frameTexture = nullptr;
int g_frameTextureW = 0, g_frameTextureH = 0;
bool g_vsync = false;        // the renderer waits for the retrace itself
bool g_vsyncAsked = true;    // what the latest swap asked for
bool g_showingFrame = false;  // what the window showed last
bool g_mustRedraw = true;
int g_lastW = -1, g_lastH = -1, g_lastX = INT32_MIN, g_lastY = INT32_MIN;
Uint64 g_nextRetrace = 0;

LPARAM PackWords(int low, int high) {
  return static_cast<LPARAM>((high & 0xffff) << 16 | (low & 0xffff));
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

void ToggleFullScreen(void) {
  bool full = SDL_GetWindowFlags(g_window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
  SDL_SetWindowFullscreen(g_window, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void NoteClientSize(void) {
  int w, h;
  SDL_GetWindowSize(g_window, &w, &h);
  if (w == g_lastW && h == g_lastH) return;
  g_lastW = w;
  g_lastH = h;
  ConsoleResize(w, h);
  g_mustRedraw = true;
  PostWindowMessage(WM_SIZE, 0, PackWords(w, h));
}

void NotePosition(void) {
  int x, y;
  SDL_GetWindowPosition(g_window, &x, &y);
  if (x == g_lastX && y == g_lastY) return;
  g_lastX = x;
  g_lastY = y;
  PostWindowMessage(WM_MOVE, 0, PackWords(x, y));
}

void HandleKey(const SDL_KeyboardEvent& key) {
  bool down = key.type == SDL_KEYDOWN;
  // Alt+Enter switches between the window and the full screen; the game
  // still sees it as the system key it is.
  if (down && !key.repeat && key.keysym.sym == SDLK_RETURN && (key.keysym.mod & KMOD_ALT)) {
    ToggleFullScreen();
  }
  PostKeyEvent(VkFromSdlKey(key.keysym.sym, key.keysym.mod & KMOD_NUM), down);
}

int DiButton(Uint8 button) {
  switch (button) {
    case SDL_BUTTON_LEFT: return DIMOFS_BUTTON0;
    case SDL_BUTTON_RIGHT: return DIMOFS_BUTTON1;
    case SDL_BUTTON_MIDDLE: return DIMOFS_BUTTON2;
    case SDL_BUTTON_X1: return DIMOFS_BUTTON3;
    default: return -1;
  }
}

// While a demo plays it is the game's only input: the player's keys, mouse,
// focus and window changes are left out, but the window is still redrawn
// and closing it still ends the run.
bool LeftOutOfReplay(const SDL_Event& e) {
  if (!DemoIsPlaying() || e.type == SDL_QUIT) return false;
  if (e.type != SDL_WINDOWEVENT) return true;
  return e.window.event != SDL_WINDOWEVENT_EXPOSED && e.window.event != SDL_WINDOWEVENT_CLOSE;
}

void HandleEvent(const SDL_Event& e) {
  if (LeftOutOfReplay(e)) return;
  switch (e.type) {
    case SDL_QUIT:
      PostWindowMessage(WM_CLOSE, 0, 0);
      break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
      HandleKey(e.key);
      break;
    case SDL_MOUSEMOTION:
      DiQueueMotion(e.motion.xrel, e.motion.yrel);
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
      if (DiButton(e.button.button) >= 0) {
        DiQueueEvent(DiButton(e.button.button), e.button.state == SDL_PRESSED ? 0x80 : 0);
      }
      break;
    case SDL_MOUSEWHEEL:
      if (e.wheel.y != 0) DiQueueEvent(DIMOFS_Z, e.wheel.y * 120);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED: NoteClientSize(); break;
        case SDL_WINDOWEVENT_MOVED: NotePosition(); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: PostFocusChange(true, ButtonsDown()); break;
        case SDL_WINDOWEVENT_FOCUS_LOST: PostFocusChange(false, ButtonsDown()); break;
        case SDL_WINDOWEVENT_EXPOSED: g_mustRedraw = true; break;
        case SDL_WINDOWEVENT_CLOSE: PostWindowMessage(WM_CLOSE, 0, 0); break;
        default: break;
      }
      break;
    default:
      break;
  }
}

// The pointer is the game's while the mouse device is acquired and the 3D
// display is up and no demo plays; otherwise the player has it back.
void CapturePointerIfPlaying(void) {
  bool want = DiIsAcquired() && DisplayIsActive() && WindowHasFocus() && !DemoIsPlaying();
  if (want != static_cast<bool>(SDL_GetRelativeMouseMode())) {
    SDL_SetRelativeMouseMode(want ? SDL_TRUE : SDL_FALSE);
  }
}

// Fits a 4:3 picture into the client area, centred.
SDL_Rect FitFourThree(int client_w, int client_h) {
  int w = client_w, h = client_w * 3 / 4;
  if (h > client_h) {
    h = client_h;
    w = client_h * 4 / 3;
  }
  return SDL_Rect{(client_w - w) / 2, (client_h - h) / 2, w, h};
}

SDL_Texture* EnsureTexture(SDL_Texture*& texture, int& tw, int& th, int w, int h) {
  if (texture && tw == w && th == h) return texture;
  if (texture) SDL_DestroyTexture(texture);
  texture = SDL_CreateTexture(g_renderer, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, w, h);
  tw = w;
  th = h;
  return texture;
}

void PresentConsole(void) {
  int w, h;
  const uint32_t* pixels = ConsolePixels(w, h);
  SDL_SetRenderDrawColor(g_renderer, 255, 255, 255, 255);
  SDL_RenderClear(g_renderer);
  if (w > 0 && h > 0 && EnsureTexture(g_consoleTexture, g_consoleTextureW, g_consoleTextureH, w, h)) {
    SDL_UpdateTexture(g_consoleTexture, nullptr, pixels, w * 4);
    SDL_Rect dst{0, 0, w, h};
    SDL_RenderCopy(g_renderer, g_consoleTexture, nullptr, &dst);
  }
  SDL_RenderPresent(g_renderer);
}
}  // namespace

bool SdlStart(std::string& error) {
  SDL_SetHint(SDL_HINT_MOUSE_RELATIVE_MODE_WARP, "0");
  if (SDL_Init(SDL_INIT_VIDEO) != 0) {
    error = std::string("cannot open a window (") + SDL_GetError() +
            "); run with --headless where there is no display";
    return false;
  }
  // Without a display SDL falls back to drawing nowhere; a player would see
  // nothing, so that counts as no window system unless asked for by name.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if ((driver == "offscreen" || driver == "dummy") && !SDL_getenv("SDL_VIDEODRIVER")) {
    SDL_Quit();
    error = "cannot open a window: no display was found (is DISPLAY set?); "
            "run with --headless where there is no display";
    return false;
  }
  return true;
}

void SdlCreateWindow(const char* title, int width, int height) {
  if (g_window) SdlDestroyWindow();
  g_window = SDL_CreateWindow(title, SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, width,
                              height, SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE);
  if (g_window) {
    SDL_SetWindowMinimumSize(g_window, 160, 120);
    g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_PRESENTVSYNC);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, 0);
    if (!g_renderer) g_renderer = SDL_CreateRenderer(g_window, -1, SDL_RENDERER_SOFTWARE);
  }
  if (!g_renderer) {
    // A game nobody can see is no game: stop before anything starts.
    std::fprintf(stderr, "quibbletronix: cannot create the window: %s\n", SDL_GetError());
    std::exit(1);
  }
  SDL_RendererInfo info;
  g_vsync = g_renderer && SDL_GetRendererInfo(g_renderer, &info) == 0 &&
            (info.flags & SDL_RENDERER_PRESENTVSYNC);
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
  g_vsyncAsked = true;
  g_lastW = g_lastH = -1;
  g_lastX = g_lastY = INT32_MIN;
  g_mustRedraw = true;
  g_showingFrame = false;
}

void SdlShowWindow(void) {
  if (!g_window) return;
  SDL_StopTextInput();  // keys only: no input method gets in their way
  SDL_ShowWindow(g_window);
  SDL_RaiseWindow(g_window);
  SDL_GetWindowSize(g_window, &g_lastW, &g_lastH);
  SDL_GetWindowPosition(g_window, &g_lastX, &g_lastY);
}

void SdlDestroyWindow(void) {
  if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
  if (g_consoleTexture) SDL_DestroyTexture(g_consoleTexture);
  if (g_frameTexture) SDL_DestroyTexture(g_frameTexture);
  if (g_renderer) SDL_DestroyRenderer(g_renderer);
  if (g_window) SDL_DestroyWindow(g_window);
  g_consoleTexture = g_frameTexture = nullptr;
  g_consoleTextureW = g_consoleTextureH = g_frameTextureW = g_frameTextureH = 0;
  g_renderer = nullptr;
  g_window = nullptr;
}

void SdlGetClientSize(int& width, int& height) {
  if (g_window) SDL_GetWindowSize(g_window, &width, &height);
}

void SdlGetWindowPosition(int& x, int& y) {
  if (g_window) SDL_GetWindowPosition(g_window, &x, &y);
}

// When the window loses the keyboard, SDL first releases every key held
// (key-ups stamped just before the focus loss). The system does not: the
// key-up of a key held then goes elsewhere, and the game's table keeps it
// down. Those key-ups are left out.
static void DropReleasesBeforeFocusLoss(std::vector<SDL_Event>& events) {
  for (size_t i = 0; i < events.size(); i++) {
    const SDL_Event& e = events[i];
    if (e.type != SDL_WINDOWEVENT || e.window.event != SDL_WINDOWEVENT_FOCUS_LOST) continue;
    for (size_t j = i; j > 0 && events[j - 1].type == SDL_KEYUP &&
                       e.window.timestamp - events[j - 1].key.timestamp <= 2;
         j--) {
      events[j - 1].type = SDL_FIRSTEVENT;  // nothing handles it
    }
  }
}

void SdlPumpEvents(int wait_ms) {
  if (!g_window) return;
  static std::vector<SDL_Event> events;
  events.clear();
  SDL_Event e;
  if (wait_ms > 0 && SDL_WaitEventTimeout(&e, wait_ms)) events.push_back(e);
  while (SDL_PollEvent(&e)) events.push_back(e);
  DropReleasesBeforeFocusLoss(events);
  for (const SDL_Event& event : events) {
    if (g_window) HandleEvent(event);
  }
  if (g_window) CapturePointerIfPlaying();
}

void SdlShowMessageBox(const char* caption, const char* text) {
  if (SDL_GetRelativeMouseMode()) SDL_SetRelativeMouseMode(SDL_FALSE);
  SdlPresentConsoleIfShown();  // the lines printed so far show behind the box
  if (SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, caption, text, g_window) != 0) {
    std::fprintf(stderr, "%s\n", text);  // no box could be shown: the text is not lost
  }
}

void SdlPresentConsoleIfShown(void) {
  if (!g_renderer || DisplayIsActive()) return;
  bool dirty = ConsoleTakeDirty();
  if (!dirty && !g_mustRedraw && !g_showingFrame) return;
  g_mustRedraw = false;
  g_showingFrame = false;
  PresentConsole();
}

void SdlPresentFrame(const uint32_t* top_row, int width, int height, ptrdiff_t pitch, bool vsync) {
  if (!g_renderer) return;
  if (vsync != g_vsyncAsked && SDL_RenderSetVSync(g_renderer, vsync ? 1 : 0) == 0) {
    g_vsyncAsked = vsync;
  }
  if (!EnsureTexture(g_frameTexture, g_frameTextureW, g_frameTextureH, width, height)) return;
  // Rows may lie apart or bottom-up: copy them top down into the texture.
  void* pixels = nullptr;
  int texture_pitch = 0;
  if (SDL_LockTexture(g_frameTexture, nullptr, &pixels, &texture_pitch) != 0) return;
  for (int y = 0; y < height; y++) {
    std::copy_n(top_row + y * pitch, width,
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(pixels) + y * texture_pitch));
  }
  SDL_UnlockTexture(g_frameTexture);
  int cw, ch;
  SDL_GetRendererOutputSize(g_renderer, &cw, &ch);
  SDL_SetRenderDrawColor(g_renderer, 0, 0, 0, 255);
  SDL_RenderClear(g_renderer);
  SDL_Rect dst = FitFourThree(cw, ch);
  SDL_RenderCopy(g_renderer, g_frameTexture, nullptr, &dst);
  SDL_RenderPresent(g_renderer);
  g_showingFrame = true;
  if (vsync && !g_vsync) SdlWaitRetrace();  // no real retrace to wait for: keep its pace
}

// Waits for the next tick of a 60 Hz retrace where the renderer has no
// real one.
void SdlWaitRetrace(void) {
  const Uint64 freq = SDL_GetPerformanceFrequency();
  const Uint64 period = freq / 60;
  Uint64 now = SDL_GetPerformanceCounter();
  if (g_nextRetrace == 0 || now > g_nextRetrace + period) g_nextRetrace = now;
  g_nextRetrace += period;
  while ((now = SDL_GetPerformanceCounter()) < g_nextRetrace) {
    Uint64 left_ms = (g_nextRetrace - now) * 1000 / freq;
    if (left_ms > 1) SDL_Delay(static_cast<Uint32>(left_ms - 1));
  }
}
