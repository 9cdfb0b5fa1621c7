// The journal: the scripted input and demos read, every outside input
// handed on to the game, and the demo written as the run goes.
#include "events/journal.h"

#include <algorithm>
#include <cstdint>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <vector>

#include "events/grammar.h"

namespace {
bool (*g_sink)(InputEvent&) = nullptr;
long g_frame = 0;  // the frame whose message pump runs, or ran last; 0 before the first

bool Deliver(InputEvent& event) { return g_sink && g_sink(event); }
}  // namespace

void SetInputSink(bool (*take)(InputEvent&)) { g_sink = take; }

// --- The demo writer ---

namespace {
FILE* g_demo = nullptr;
std::string g_demoPath;
bool g_writeFailed = false;
unsigned g_recordedButtons = 0;  // the buttons the written lines hold, as the reader counts them

// Motion not yet written, kept to join what follows it in the same frame:
// a device event of x waits for one of y to share a "mouse DX DY" line, and
// pointer motion is summed up, as the device gathers it, into one "motion
// DX DY" line until anything else happens.
enum class Pending { kNone, kMouseX, kMotion };
Pending g_pending = Pending::kNone;
InputEvent g_pendingMotion;

void WriteLine(const InputEvent& event, bool with_held = false) {
  std::string line = FormatScriptLine(event, with_held) + "\n";
  if (std::fputs(line.c_str(), g_demo) == EOF) g_writeFailed = true;
}

void WritePendingMotion(void) {
  if (g_pending == Pending::kNone) return;
  bool still = g_pending == Pending::kMotion && g_pendingMotion.x == 0 && g_pendingMotion.y == 0;
  if (!still) WriteLine(g_pendingMotion);
  g_pending = Pending::kNone;
}

void HoldMotion(Pending kind, EventKind as, long dx, long dy) {
  g_pending = kind;
  g_pendingMotion = InputEvent();
  g_pendingMotion.kind = as;
  g_pendingMotion.frame = g_frame;
  g_pendingMotion.x = dx;
  g_pendingMotion.y = dy;
}

bool PendingThisFrame(Pending kind) {
  return g_pending == kind && g_pendingMotion.frame == g_frame;
}

// A line of the current frame, after any motion still waiting.
void WriteNow(InputEvent event, bool with_held = false) {
  WritePendingMotion();
  event.frame = g_frame;
  WriteLine(event, with_held);
}

// The device's events of x and y, each as the mouse device gets it.
void WriteMouseAxis(bool y_axis, long count) {
  if (y_axis && PendingThisFrame(Pending::kMouseX)) {
    g_pendingMotion.y = count;
    WritePendingMotion();
    return;
  }
  WritePendingMotion();
  if (!y_axis) {
    HoldMotion(Pending::kMouseX, EventKind::kMouse, count, 0);
  } else {
    InputEvent line;
    line.kind = EventKind::kMouse;
    line.y = count;
    WriteNow(line);
  }
}

void Write(const InputEvent& event) {
  switch (event.kind) {
    case EventKind::kMouse:
      if (event.x != 0) WriteMouseAxis(false, event.x);
      if (event.y != 0) WriteMouseAxis(true, event.y);
      return;
    case EventKind::kMotion:
      // A sum that would pass the line's bound is written as it stands and
      // a new line begun: the device gathers the lines of a frame into the
      // same sum. (One motion of the window system is a screen's width at
      // most.)
      if (PendingThisFrame(Pending::kMotion) &&
          std::llabs(g_pendingMotion.x + event.x) <= kMaxMotion &&
          std::llabs(g_pendingMotion.y + event.y) <= kMaxMotion) {
        g_pendingMotion.x += event.x;
        g_pendingMotion.y += event.y;
        return;
      }
      WritePendingMotion();
      HoldMotion(Pending::kMotion, EventKind::kMotion, event.x, event.y);
      return;
    case EventKind::kButton:
      g_recordedButtons = event.down ? g_recordedButtons | (1u << event.code)
                                     : g_recordedButtons & ~(1u << event.code);
      WriteNow(event);
      return;
    case EventKind::kSize:
    case EventKind::kMove: {
      // The words of the message, as the window procedure reads them: a
      // size from 0, a position signed.
      InputEvent line = event;
      line.x = event.kind == EventKind::kSize ? event.x & 0xffff : static_cast<int16_t>(event.x);
      line.y = event.kind == EventKind::kSize ? event.y & 0xffff : static_cast<int16_t>(event.y);
      WriteNow(line);
      return;
    }
    case EventKind::kFocus: {
      // The reader takes the buttons its own lines hold; the window system
      // may know better (a button pressed while the window was away).
      InputEvent line = event;
      line.held &= (1u << kMouseButtons) - 1;
      WriteNow(line, event.down && line.held != g_recordedButtons);
      return;
    }
    default:
      WriteNow(event);
      return;
  }
}

void Flush(void) {
  if (!g_demo) return;
  WritePendingMotion();
  if (std::fflush(g_demo) != 0) g_writeFailed = true;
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
  if (std::fflush(g_demo) != 0) {
    error = "cannot write the demo file \"" + path + "\": " + std::strerror(errno);
    std::fclose(g_demo);
    g_demo = nullptr;
    return false;
  }
  return true;
}

bool StopRecording(std::string& error) {
  if (!g_demo) return true;
  WritePendingMotion();
  bool ok = !g_writeFailed && std::fflush(g_demo) == 0 && !std::ferror(g_demo);
  ok = std::fclose(g_demo) == 0 && ok;
  g_demo = nullptr;
  if (!ok) error = "the demo file \"" + g_demoPath + "\" could not be written completely";
  return ok;
}

bool StopRecording(void) {
  std::string error;
  if (StopRecording(error)) return true;
  std::fprintf(stderr, "quibbletronix: %s\n", error.c_str());
  return false;
}

// --- The scripted input and the demo being replayed ---

namespace {
std::vector<InputEvent> g_events;  // in frame order, those of one frame in file order
size_t g_next = 0;
unsigned g_buttons = 0;  // the scripted mouse buttons held now
bool g_hasSeed = false;
unsigned g_seed = 0;
std::vector<std::pair<long, long>> g_readings;  // frame, milliseconds
size_t g_nextReading = 0;
bool g_warnedOutOfStep = false;
bool g_ended = false;

// Another set-up (no 3D board, say) reads the clock in other frames: the
// run goes on, but it is no longer the recorded one. Said once a replay.
void WarnOutOfStep(const std::string& what) {
  if (g_warnedOutOfStep) return;
  g_warnedOutOfStep = true;
  std::fprintf(stderr, "quibbletronix: %s; this replay is out of step with the recorded run\n",
               what.c_str());
}

// kept: past the last reading the clock stands still and the window is
// closed; a demo of a run that was killed ends where its file ends. A
// replay being recorded writes that close at the frame whose pump takes
// it (`frame`), so that its own demo ends in the same frame.
void EndDemo(long frame) {
  if (g_ended) return;
  g_ended = true;
  InputEvent close;
  close.kind = EventKind::kClose;
  if (!Deliver(close) || !g_demo) return;
  WritePendingMotion();
  close.frame = frame;
  WriteLine(close);
}

// One input reaches the game; written to the demo when it did.
void Take(InputEvent event) {
  if (Deliver(event) && g_demo) Write(event);
}
}  // namespace

bool ParseScript(const std::string& text, const std::string& name, std::string& error) {
  std::vector<InputEvent> events;
  // A demo's seed and clock readings are no events: the start-up and the
  // clock take them, the readings in the order they were made.
  bool has_seed = false;
  unsigned seed = 0;
  std::vector<std::pair<long, long>> readings;
  bool last_unended = false;
  const std::vector<std::string> lines = SplitScriptLines(text, last_unended);
  for (size_t index = 0; index < lines.size(); index++) {
    const long number = static_cast<long>(index) + 1;
    const std::string& line = lines[index];
    // A demo's last line without its line end is what a run killed while
    // writing it left: cut anywhere (a reading of 2416 cut to 24), so left
    // out. A hand-written script's last line often has none.
    if (last_unended && index + 1 == lines.size() && (has_seed || !readings.empty())) {
      std::fprintf(stderr,
                   "quibbletronix: %s:%ld: the demo's last line has no line end (the run was "
                   "cut short while writing it): the line is left out\n",
                   name.c_str(), number);
      break;
    }
    ScriptLine read;
    std::string why;
    bool ok = ParseScriptLine(line, read, why);
    const InputEvent& e = read.event;
    if (ok && read.blank) continue;
    if (ok && e.kind == EventKind::kSeed) {
      ok = !has_seed;
      if (!ok) why = "a second seed line";
      has_seed = true;
      seed = static_cast<unsigned>(e.x);
    } else if (ok && e.kind == EventKind::kClock) {
      ok = readings.empty() || (e.frame >= readings.back().first && e.x >= readings.back().second);
      if (!ok) why = "a clock reading before the one above it";
      readings.emplace_back(e.frame, e.x);
    } else if (ok) {
      events.push_back(e);
      // A focus-in that names no buttons comes back with those the
      // script holds then.
      if (e.kind == EventKind::kFocus && e.down && !read.held_given) events.back().held = ~0u;
    }
    if (!ok) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  // kept: events of one frame keep their order in the file.
  std::stable_sort(events.begin(), events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  g_events = std::move(events);
  g_next = 0;
  g_buttons = 0;
  g_hasSeed = has_seed;
  g_seed = seed;
  g_readings = std::move(readings);
  g_nextReading = 0;
  g_warnedOutOfStep = false;
  g_ended = false;
  return true;
}

void ClearScript(void) {
  std::string unused;
  ParseScript("", "", unused);
}

bool DemoSeed(unsigned& seed) {
  if (g_hasSeed) seed = g_seed;
  return g_hasSeed;
}

bool DemoIsPlaying(void) { return !g_readings.empty(); }

// --- The input path ---

void RestartFrames(void) { g_frame = 0; }

void BeginInputFrame(long frame) {
  g_frame = frame;
  while (g_next < g_events.size() && g_events[g_next].frame <= frame) {
    InputEvent event = g_events[g_next++];
    if (event.kind == EventKind::kButton) {
      g_buttons = event.down ? g_buttons | (1u << event.code) : g_buttons & ~(1u << event.code);
    }
    if (event.kind == EventKind::kFocus && event.held == ~0u) event.held = g_buttons;
    Take(event);
  }
  // A reading of an earlier frame not taken: a set-up that reads the clock
  // less often (a board that cannot be opened), which would otherwise play
  // on past the file's end for ever.
  if (g_nextReading < g_readings.size() && g_readings[g_nextReading].first < frame) {
    WarnOutOfStep("the demo's clock reading of frame " +
                  std::to_string(g_readings[g_nextReading].first) + " is not taken by frame " +
                  std::to_string(frame));
    if (frame > g_readings.back().first && g_next == g_events.size()) EndDemo(frame);
  }
}

void PutInput(const InputEvent& event) {
  if (DemoIsPlaying() && event.kind != EventKind::kClose) return;
  Take(event);
}

void EndInputFrame(void) { Flush(); }

long ReadInputClock(long (*read_clock)(void)) {
  long ms = 0;
  if (g_readings.empty()) {
    ms = read_clock();
  } else if (g_nextReading < g_readings.size()) {
    const std::pair<long, long>& reading = g_readings[g_nextReading++];
    if (reading.first != g_frame) {
      WarnOutOfStep("the demo's clock reading of frame " + std::to_string(reading.first) +
                    " is taken at frame " + std::to_string(g_frame));
    }
    ms = reading.second;
  } else {
    // Out of readings: a killed run's demo ends here; one whose input goes
    // on was recorded with fewer readings than this replay takes.
    if (g_next < g_events.size()) {
      WarnOutOfStep("the demo has no clock reading left for frame " + std::to_string(g_frame) +
                    ", though its input goes on");
    }
    ms = g_readings.back().second;
    EndDemo(g_frame + 1);  // the clock is read after the pump of its frame
  }
  if (g_demo) {
    InputEvent reading;
    reading.kind = EventKind::kClock;
    reading.x = ms;
    WriteNow(reading);
    Flush();  // once a frame: a run that is killed keeps its demo
  }
  return ms;
}
