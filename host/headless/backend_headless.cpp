// No window system: the window, its console and the 3D display live in
// memory only, and the only input is the scripted input or a demo. Every
// call does nothing, so that the layers above run exactly as in a window.
#include <chrono>

#include "host/backend.h"
#include "host/end_signals.h"

namespace {
bool Start(const char*, int, int, std::string&) {
  CatchEndSignals();
  return true;
}
void Finish(void) { LetEndSignalsGo(); }
bool CreateWindow(const char*, int, int, std::string&) { return true; }
// The window is where the options placed it: at (0, 0), the size asked for.
void ShowWindow(int&, int&, int& x, int& y) { x = y = 0; }
void DestroyWindow(void) {}
// Nothing comes from outside but a signal to end: it closes the window.
void PumpEvents(int, std::vector<InputEvent>& events) {
  if (!TakeEndSignal()) return;
  events.push_back({.kind = EventKind::kClose});
}
void ShowConsole(const uint32_t*, int, int, bool) {}
void ShowFrame(const uint32_t*, int, int, ptrdiff_t, const FitRect&, const DisplayRect*, int) {}
bool DrawableSize(int&, int&, int&, int&) { return false; }
void WaitRetrace(void) {}
void CapturePointer(bool) {}
bool ShowMessageBox(const char*, const char*) { return false; }

uint32_t Milliseconds(void) {
  static const auto start = std::chrono::steady_clock::now();
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                   std::chrono::steady_clock::now() - start)
                                   .count());
}
void PlaceWindow(bool, int, int, bool) {}
// No window the player could change.
WindowPlacement Placement(bool) { return WindowPlacement(); }
bool Lost(std::string&) { return false; }
}  // namespace

const Backend& HeadlessBackend(void) {
  static const Backend backend = {Start,         Finish,         CreateWindow,   ShowWindow,
                                  DestroyWindow, PumpEvents,     ShowConsole,    ShowFrame,
                                  DrawableSize,  WaitRetrace,    CapturePointer, ShowMessageBox,
                                  Milliseconds,  Lost,           PlaceWindow,    Placement,
                                  nullptr};
  return backend;
}
