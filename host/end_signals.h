// The signals that end a run as closing its window does: Ctrl+C, kill's
// SIGTERM, and SIGHUP when the terminal the game was started from closes.
// Each native back-end catches them while it runs, and its pump hands on a
// close when one came: the run ends at that frame with its trace, its
// screenshot and its demo written. A signal the game was started with
// ignored (nohup, a background job's Ctrl+C) stays ignored. Header only,
// so that every back-end's library shares the one flag.
#pragma once
#include <csignal>

namespace end_signals {
constexpr int kSignals[] = {
    SIGINT,
    SIGTERM,
#ifdef SIGHUP
    SIGHUP,  // none on Windows
#endif
};
constexpr int kCount = sizeof kSignals / sizeof kSignals[0];

inline volatile std::sig_atomic_t g_came = 0;
inline bool g_caught[kCount] = {};

inline void Note(int) { g_came = 1; }
}  // namespace end_signals

// From the back-end's start to its finish.
inline void CatchEndSignals(void) {
  using namespace end_signals;
  g_came = 0;
  for (int i = 0; i < kCount; i++) {
    if (g_caught[i]) continue;
    void (*before)(int) = std::signal(kSignals[i], Note);
    g_caught[i] = before == SIG_DFL;
    if (!g_caught[i] && before != SIG_ERR) std::signal(kSignals[i], before);
  }
}
inline void LetEndSignalsGo(void) {
  using namespace end_signals;
  for (int i = 0; i < kCount; i++) {
    if (g_caught[i]) std::signal(kSignals[i], SIG_DFL);
    g_caught[i] = false;
  }
}

// For a back-end's own ways of being told to end (the Windows console's).
inline void NoteEndSignal(void) { end_signals::g_came = 1; }

// Whether one came since the last call.
inline bool TakeEndSignal(void) {
  if (!end_signals::g_came) return false;
  end_signals::g_came = 0;
  return true;
}
