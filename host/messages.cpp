// The window and its message queue: one window class, one window, a queue
// from which PeekMessageA takes one message per call. In a window the
// system's events are turned into messages at each pump; headless (and in a
// window too) the scripted input queues its events there.
#include <cstdio>
#include <cstring>
#include <deque>
#include <vector>

#include "host/backend.h"
#include "host/mouse_device.h"
#include "host/pad.h"
#include "host/host.h"
#include "host/overlay.h"
#include "events/grammar.h"
#include "events/tape.h"
#include "host/window_api.h"
#include "host/window_layer.h"

PlatformConfig g_platformConfig;

namespace {
WNDPROC g_proc = nullptr;
std::deque<MSG> g_queue;
HWND const kWindow = reinterpret_cast<HWND>(1);
bool g_exists = false;
bool g_focus = false;
bool g_keyDown[256];  // the keyboard as the layer sees it, for repeats and Alt
long g_passes = 0;

DWORD MessageTime(void) { return Platform().milliseconds(); }
}  // namespace

void PostWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  if (!g_exists) return;  // messages for a destroyed window are dropped
  g_queue.push_back(MSG{kWindow, message, wparam, lparam, MessageTime(), {0, 0}});
}

LRESULT SendWindowMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  return g_proc ? g_proc(kWindow, message, wparam, lparam) : 0;
}

bool PostKeyEvent(int vk, bool down) {
  if (vk <= 0 || vk > 255 || !g_focus) return false;  // an unfocused window gets no keys
  bool was_down = g_keyDown[vk];
  g_keyDown[vk] = down;
  bool system = vk == VK_MENU || vk == VK_F10 || g_keyDown[VK_MENU];
  // lParam: repeat count 1, bit 29 Alt held, bit 30 the previous state, bit 31 a release.
  LPARAM lparam = 1;
  if (g_keyDown[VK_MENU] || vk == VK_MENU) lparam |= 1L << 29;
  if (was_down) lparam |= 1L << 30;
  if (!down) lparam |= 1L << 31;
  UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
  PostWindowMessage(message, static_cast<WPARAM>(vk), lparam);
  return true;
}

namespace {
// Activation and focus, sent at once (while the window is shown) or posted.
bool ChangeFocus(bool gained, unsigned buttons_down, bool send) {
  if (!g_exists || gained == g_focus) return false;
  g_focus = gained;
  // kept: keys released elsewhere are never seen; the layer forgets what it
  // knew, while the game's own table keeps its entries.
  if (!gained) std::memset(g_keyDown, 0, sizeof g_keyDown);
  UINT focus = gained ? WM_SETFOCUS : WM_KILLFOCUS;
  WPARAM state = gained ? WA_ACTIVE : WA_INACTIVE;
  if (send) {
    SendWindowMessage(WM_ACTIVATE, state, 0);
    SendWindowMessage(focus, 0, 0);
  } else {
    PostWindowMessage(WM_ACTIVATE, state, 0);
    PostWindowMessage(focus, 0, 0);
  }
  DiSetForeground(gained, buttons_down);
  return true;
}
}  // namespace

bool PostFocusChange(bool gained, unsigned buttons_down) {
  return ChangeFocus(gained, buttons_down, false);
}

namespace {
// The mouse settings applied to a motion (the event's values are wide
// enough for a seed; a motion's fit a long).
bool AdjustMotion(InputEvent& e) {
  long x = static_cast<long>(e.x), y = static_cast<long>(e.y);
  if (!DiAdjustMotion(x, y)) return false;
  e.x = x;
  e.y = y;
  return true;
}
}  // namespace

bool TakeInputEvent(InputEvent& e) {
  switch (e.kind) {
    case EventKind::kKey:
      return PostKeyEvent(e.code, e.down);
    case EventKind::kMouse:
      if (!InputTape().Replaying() && !AdjustMotion(e)) return false;
      if (e.x != 0) DiQueueEvent(DIMOFS_X, static_cast<long>(e.x));
      if (e.y != 0) DiQueueEvent(DIMOFS_Y, static_cast<long>(e.y));
      break;
    case EventKind::kMotion:
      if (!InputTape().Replaying() && !AdjustMotion(e)) return false;
      DiQueueMotion(static_cast<long>(e.x), static_cast<long>(e.y));
      break;
    case EventKind::kWheel:
      DiQueueEvent(DIMOFS_Z, e.x);
      break;
    case EventKind::kButton:
      DiQueueEvent(DIMOFS_BUTTON0 + e.code, e.down ? 0x80 : 0);
      break;
    case EventKind::kFocus:
      return PostFocusChange(e.down, e.held);
    case EventKind::kSize:
      if (!g_exists) return false;
      ConsoleResize(static_cast<int>(e.x), static_cast<int>(e.y));
      PostWindowMessage(WM_SIZE, 0, PackWords(e.x, e.y));
      break;
    case EventKind::kMove:
      if (!g_exists) return false;
      PostWindowMessage(WM_MOVE, 0, PackWords(e.x, e.y));
      break;
    case EventKind::kClose:
      if (!g_exists) return false;
      PostWindowMessage(WM_CLOSE, 0, 0);
      break;
    case EventKind::kPause:
      if (!g_exists) return false;
      PostWindowMessage(WM_APP_PAUSE, 0, 0);
      break;
    case EventKind::kHome:
      if (!g_exists) return false;
      PostWindowMessage(WM_APP_HOME, 0, 0);
      break;
    case EventKind::kPadButton:
      return PadQueueButton(e.code, e.down);
    case EventKind::kPadAxis:
      if (!InputTape().Replaying()) e.x = PadAdjustAxis(e.code, e.x);
      return PadQueueAxis(e.code, e.x);
    case EventKind::kClock:
    case EventKind::kSeed:
      return false;  // taken by the clock and the start-up
  }
  return true;
}

namespace {

// The console is what the window shows while the 3D display is not.
void ShowConsoleIfShown(void) {
  if (DisplayIsActive()) return;
  int w, h;
  const uint32_t* pixels = ConsolePixels(w, h);
  Platform().show_console(pixels, w, h, ConsoleTakeDirty());
}
}  // namespace

bool WindowHasFocus(void) { return g_focus; }
// A back-end without the calls (made before them) keeps no settings.
WindowPlacement WindowPlacementShown(void) {
  return Platform().placement ? Platform().placement(true) : WindowPlacement();
}
WindowPlacement WindowPlacementNow(void) {
  return Platform().placement ? Platform().placement(false) : WindowPlacement();
}
long MessagePassCount(void) { return g_passes; }

WORD RegisterClassExA(const WNDCLASSEX* wc) {
  g_proc = wc->lpfnWndProc;
  return 1;
}

HWND CreateWindowExA(DWORD, LPCSTR, LPCSTR window_name, DWORD, int, int, int, int, HWND, void*,
                     HINSTANCE, void*) {
  g_queue.clear();
  std::memset(g_keyDown, 0, sizeof g_keyDown);
  PadReset();
  g_passes = 0;
  g_exists = true;
  g_focus = false;
  InputTape().RestartFrames();
  int width = g_platformConfig.client_width, height = g_platformConfig.client_height;
  std::string error;
  if (!Platform().create_window(window_name, width, height, error)) {
    g_exists = false;
    FailPlatform(error);
    return nullptr;
  }
  // The console's face as large on the window's screen as at 1080p; the
  // game measures it as the window is made.
  ConsoleSetScale(ConsoleScaleFor(Platform().screen_height ? Platform().screen_height() : 0));
  ConsoleClear(width, height);
  SendWindowMessage(WM_CREATE, 0, 0);
  return kWindow;
}

BOOL ShowWindow(HWND, int) {
  if (!g_exists) return FALSE;
  int width = g_platformConfig.client_width, height = g_platformConfig.client_height;
  int x = 0, y = 0;
  const PlatformConfig& config = g_platformConfig;
  if (Platform().place_window) {
    Platform().place_window(config.window_placed, config.window_x, config.window_y,
                            config.full_screen);
  }
  Platform().show_window(width, height, x, y);
  ConsoleResize(width, height);
  // Showing a new window activates it, then sizes and places it.
  ChangeFocus(true, 0, true);
  SendWindowMessage(WM_SIZE, 0, PackWords(width, height));
  SendWindowMessage(WM_MOVE, 0, PackWords(x, y));
  return TRUE;
}

BOOL UpdateWindow(HWND) {
  ShowConsoleIfShown();
  return TRUE;
}

BOOL DestroyWindow(HWND) {
  if (!g_exists) return FALSE;
  SendWindowMessage(WM_DESTROY, 0, 0);
  g_exists = false;
  g_focus = false;
  Platform().destroy_window();
  return TRUE;
}

HICON LoadIconA(HINSTANCE, LPCSTR) { return nullptr; }
HCURSOR LoadCursorA(HINSTANCE, LPCSTR) { return nullptr; }

namespace {
// An input reaches the game; what the game took goes onto the tape, as it
// took it.
bool Take(InputEvent event) {
  if (!TakeInputEvent(event)) return false;
  InputTape().Record(event);
  return true;
}

// The host's own keys, never the game's: F1 shows and hides the key list,
// Escape's release also takes it away (and goes on to the game, as ever;
// the back-end lets the pointer go only on an Escape that took no list
// away). True when the key goes no further.
bool TakeHostKey(const InputEvent& event) {
  if (event.kind != EventKind::kKey) return false;
  if (event.code == VK_F1) {
    if (event.down) OverlayToggleKeyList();
    return true;
  }
  if (event.code == VK_ESCAPE && !event.down) OverlayHideKeyList();
  return false;
}

// Every input of one message pump, the one way it goes: from the tape (the
// script's events, or a demo's) and from the window system to the game,
// and what the game took onto the tape.
void PumpInput(long frame) {
  Tape& tape = InputTape();
  for (const InputEvent& event : tape.EventsOf(frame)) Take(event);
  // With no 3D display up nothing animates: wait a little for events
  // instead of spinning.
  const bool idle = g_queue.empty() && !DisplayIsOpen();
  std::vector<InputEvent> pumped;
  Platform().pump_events(idle ? 10 : 0, pumped);
  for (InputEvent& event : pumped) {
    if (TakeHostKey(event)) continue;
    if (!tape.Admits(event)) continue;  // a demo plays: the player's input is left out
    KeepWithinLines(event);
    const bool focus_lost = event.kind == EventKind::kFocus && !event.down;
    // The player looked away: the game pauses, through the demo too (a
    // replay takes its pauses from the file alone).
    const bool taken = Take(event);
    if (taken && focus_lost && g_platformConfig.pause_on_focus_loss) {
      Take({.kind = EventKind::kPause});
    }
    // H brings the camera home as an input of its own, so that a demo of
    // an earlier version, whose H did nothing, still replays as it did.
    if (taken && event.kind == EventKind::kKey && event.down && event.code == 'H') {
      Take({.kind = EventKind::kHome});
    }
  }
  std::string why;
  if (!PlatformFault(why) && Platform().lost(why)) {
    FailPlatform(why);
    // The run ends in this pump, before its frame: so does the demo's
    // replay, which the close of this frame after the last reading tells.
    tape.Record({.kind = EventKind::kClose});
  }
  // The pointer is the game's while the mouse device is acquired and the
  // 3D display is up and no demo plays; otherwise the player has it back.
  Platform().capture_pointer(g_exists && DiIsAcquired() && DisplayIsActive() && g_focus &&
                             !tape.Replaying());
  ShowConsoleIfShown();
  if (frame == g_platformConfig.close_after_frames) {
    Take({.kind = EventKind::kClose});
  }
  // The demo's run ended here: nothing more of this pump reaches the game.
  if (tape.RunEndsHere()) {
    g_queue.clear();
    PostQuitMessage(0);
  }
  tape.EndFrame();
}
}  // namespace

BOOL PeekMessageA(MSG* msg, HWND, UINT, UINT, UINT) {
  long pass = g_passes++;
  if (g_exists) PumpInput(pass);
  std::string fault;
  // A lost window system ends the run before anything else is handled.
  if (PlatformFault(fault)) g_queue.clear();
  if (g_queue.empty() && PlatformFault(fault)) PostQuitMessage(1);
  if (g_queue.empty()) return FALSE;
  *msg = g_queue.front();
  g_queue.pop_front();
  return TRUE;
}

BOOL TranslateMessage(const MSG*) { return TRUE; }

LRESULT DispatchMessageA(const MSG* msg) {
  if (msg->message == WM_QUIT) return 0;
  return g_proc ? g_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam) : 0;
}

void PostQuitMessage(int code) {
  g_queue.push_back(MSG{kWindow, WM_QUIT, static_cast<WPARAM>(code), 0, MessageTime(), {0, 0}});
}

LRESULT DefWindowProcA(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  if (msg == WM_CLOSE) DestroyWindow(hwnd);
  // Alt+F4 closes the window, as the system menu's Close does.
  if (msg == WM_SYSKEYDOWN && wparam == VK_F4 && (lparam & (1L << 29))) {
    PostWindowMessage(WM_CLOSE, 0, 0);
  }
  return 0;
}

int MessageBoxA(HWND, LPCSTR text, LPCSTR caption, UINT) {
  ShowConsoleIfShown();  // the lines printed so far show behind the box
  if (!g_exists || !Platform().message_box(caption, text)) {
    std::fprintf(stderr, "%s\n", text);  // no box could be shown: the text is not lost
    std::fflush(stderr);
  }
  return 1;  // IDOK
}
