// Demo files: the writer of --record, and the clock and seed of a replay.
// The lines are those of the scripted input (events/script_input.h), so
// that the scripted input's reader plays a demo back through the same calls
// that queued the events the first time.
#include "events/record.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "files/exit_status.h"
#include "host/dinput.h"
#include "host/host.h"
#include "events/script_input.h"
#include "host/window_layer.h"

namespace {
FILE* g_demo = nullptr;
std::string g_demoPath;
bool g_writeFailed = false;
bool g_exitHooked = false;
unsigned g_recordedButtons = 0;  // the buttons the written lines hold, as the reader counts them

// Motion not yet written, kept to join what follows it in the same frame:
// a device event of x waits for one of y to share a "mouse DX DY" line, and
// pointer motion is summed up, as the device gathers it, into one "motion
// DX DY" line until anything else happens.
enum class Pending { kNone, kMouseX, kMotion };
Pending g_pending = Pending::kNone;
long g_pendingFrame = 0, g_pendingDx = 0, g_pendingDy = 0;

// The frame whose message pump is running, or ran last; the start-up,
// before the first pump, counts as frame 0.
long CurrentFrame(void) {
  long passes = MessagePassCount();
  return passes > 0 ? passes - 1 : 0;
}

void WritePendingMotion(void) {
  if (g_pending == Pending::kNone) return;
  bool still = g_pending == Pending::kMotion && g_pendingDx == 0 && g_pendingDy == 0;
  if (!still)
    std::fprintf(g_demo, "%ld %s %ld %ld\n", g_pendingFrame,
                 g_pending == Pending::kMotion ? "motion" : "mouse", g_pendingDx, g_pendingDy);
  g_pending = Pending::kNone;
}

void HoldMotion(Pending kind, long dx, long dy) {
  g_pending = kind;
  g_pendingFrame = CurrentFrame();
  g_pendingDx = dx;
  g_pendingDy = dy;
}

// Starts a line of the current frame, after any motion still waiting.
long BeginLine(void) {
  WritePendingMotion();
  return CurrentFrame();
}

void FinishRecordingAtExit(void) {
  if (!StopRecording()) files::MarkExitFailure();  // a demo asked for and not written is a failure
}

// The options of the recorded run, on one comment line whatever they hold.
std::string CommentText(const std::string& text) {
  std::string clean = text;
  for (char& c : clean) {
    if (static_cast<unsigned char>(c) < ' ' || c == 127) c = '?';
  }
  return clean;
}
}  // namespace

bool StartRecording(const std::string& path, unsigned seed, const std::string& how,
                    std::string& error) {
  StopRecording();
  // Lines end in "\n" on every system, so that the file is the same byte
  // for byte wherever it was written.
  g_demo = std::fopen(path.c_str(), "wb");
  if (!g_demo) {
    error = "cannot write the demo file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  g_demoPath = path;
  g_writeFailed = false;
  g_recordedButtons = 0;
  g_pending = Pending::kNone;
  std::fprintf(g_demo,
               "# A quibbletronix demo: replay it with --input FILE.\n"
               "# Recorded with: %s\n"
               "0 seed %u\n",
               CommentText(how).c_str(), seed);
  if (!g_exitHooked) {
    g_exitHooked = true;
    std::atexit(FinishRecordingAtExit);
  }
  if (std::fflush(g_demo) != 0) {
    error = "cannot write the demo file \"" + path + "\": " + std::strerror(errno);
    std::fclose(g_demo);
    g_demo = nullptr;
    return false;
  }
  return true;
}

bool StopRecording(void) {
  if (!g_demo) return true;
  WritePendingMotion();
  bool ok = !g_writeFailed && std::fflush(g_demo) == 0 && !std::ferror(g_demo);
  ok = std::fclose(g_demo) == 0 && ok;
  g_demo = nullptr;
  if (!ok) {
    std::fprintf(stderr, "quibbletronix: the demo file \"%s\" could not be written completely\n",
                 g_demoPath.c_str());
  }
  return ok;
}

void RecordKey(int vk, bool down) {
  if (!g_demo) return;
  long frame = BeginLine();
  std::fprintf(g_demo, "%ld key %s %s\n", frame, down ? "down" : "up", KeyNameFromVk(vk).c_str());
}

void RecordMouseEvent(DWORD ofs, long data) {
  if (!g_demo) return;
  if (ofs == DIMOFS_Y && g_pending == Pending::kMouseX && g_pendingFrame == CurrentFrame()) {
    g_pendingDy = data;
    WritePendingMotion();
    return;
  }
  long frame = BeginLine();
  if (ofs == DIMOFS_X) {
    HoldMotion(Pending::kMouseX, data, 0);
  } else if (ofs == DIMOFS_Y) {
    std::fprintf(g_demo, "%ld mouse 0 %ld\n", frame, data);
  } else if (ofs == DIMOFS_Z) {
    std::fprintf(g_demo, "%ld wheel %ld\n", frame, data);
  } else if (ofs >= DIMOFS_BUTTON0 && ofs <= DIMOFS_BUTTON3) {
    const unsigned bit = 1u << (ofs - DIMOFS_BUTTON0);
    bool down = data & 0x80;
    g_recordedButtons = down ? g_recordedButtons | bit : g_recordedButtons & ~bit;
    std::fprintf(g_demo, "%ld button %s %s\n", frame, down ? "down" : "up",
                 kScriptButtonNames[ofs - DIMOFS_BUTTON0]);
  }
}

void RecordPointerMotion(long dx, long dy) {
  if (!g_demo) return;
  if (g_pending == Pending::kMotion && g_pendingFrame == CurrentFrame()) {
    g_pendingDx += dx;
    g_pendingDy += dy;
    return;
  }
  WritePendingMotion();
  HoldMotion(Pending::kMotion, dx, dy);
}

void RecordFocusChange(bool gained, unsigned buttons_down) {
  if (!g_demo) return;
  long frame = BeginLine();
  std::string held;
  // The reader takes the buttons its own lines hold; the window system may
  // know better (a button pressed while the window was away).
  buttons_down &= 0xf;
  if (gained && buttons_down != g_recordedButtons) {
    held = " held";
    for (int n = 0; n < 4; n++) {
      if (buttons_down & (1u << n)) held += std::string(" ") + kScriptButtonNames[n];
    }
    if (buttons_down == 0) held += " none";
  }
  std::fprintf(g_demo, "%ld focus %s%s\n", frame, gained ? "in" : "out", held.c_str());
}

void RecordWindowMessage(UINT message, LPARAM lparam) {
  if (!g_demo) return;
  // The words of lParam as the window procedure reads them; a position is
  // signed.
  int low = LOWORD(lparam), high = HIWORD(lparam);
  if (message == WM_SIZE) {
    std::fprintf(g_demo, "%ld size %d %d\n", BeginLine(), low, high);
  } else if (message == WM_MOVE) {
    std::fprintf(g_demo, "%ld move %d %d\n", BeginLine(), static_cast<short>(low),
                 static_cast<short>(high));
  } else if (message == WM_CLOSE) {
    std::fprintf(g_demo, "%ld close\n", BeginLine());
  }
}

void RecordClockReading(long ms) {
  if (!g_demo) return;
  std::fprintf(g_demo, "%ld clock %ld\n", BeginLine(), ms);
  FlushRecording();  // once a frame: a run that is killed keeps its demo
}

void FlushRecording(void) {
  if (!g_demo) return;
  WritePendingMotion();
  if (std::fflush(g_demo) != 0) g_writeFailed = true;
}

// --- Replaying ---

namespace {
bool g_hasSeed = false;
unsigned g_seed = 0;
std::vector<std::pair<long, long>> g_readings;  // frame, milliseconds
size_t g_nextReading = 0;
bool g_warnedOutOfStep = false;
bool g_ended = false;
}  // namespace

void SetDemo(bool has_seed, unsigned seed, std::vector<std::pair<long, long>> clock_readings) {
  g_hasSeed = has_seed;
  g_seed = seed;
  g_readings = std::move(clock_readings);
  g_nextReading = 0;
  g_warnedOutOfStep = false;
  g_ended = false;
}

bool DemoSeed(unsigned& seed) {
  if (g_hasSeed) seed = g_seed;
  return g_hasSeed;
}

bool DemoIsPlaying(void) { return !g_readings.empty(); }

bool TakeDemoClockReading(long& ms) {
  if (g_readings.empty()) return false;
  if (g_nextReading < g_readings.size()) {
    const std::pair<long, long>& reading = g_readings[g_nextReading++];
    if (reading.first != CurrentFrame() && !g_warnedOutOfStep) {
      // Another set-up (no 3D board, say) reads the clock in other frames:
      // the run goes on, but it is no longer the recorded one.
      g_warnedOutOfStep = true;
      std::fprintf(stderr,
                   "quibbletronix: the demo's clock reading of frame %ld is taken at frame %ld; "
                   "this replay is out of step with the recorded run\n",
                   reading.first, CurrentFrame());
    }
    ms = reading.second;
    return true;
  }
  ms = g_readings.back().second;
  if (!g_ended) {
    g_ended = true;
    PostWindowMessage(WM_CLOSE, 0, 0);
  }
  return true;
}
