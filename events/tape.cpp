// The tape: the scripted input and demos read, the demo recorded, the
// clock's readings, each asked for by the host and the clock.
#include "events/tape.h"

#include <cstdio>
#include <utility>

Tape& InputTape(void) {
  static Tape tape;
  return tape;
}

bool Tape::Load(const std::string& text, const std::string& name, std::string& error) {
  Script script;
  if (!ReadScript(text, name, script, error)) return false;
  clock_.Load(std::move(script.readings));
  script_ = std::move(script);
  next_ = 0;
  buttons_ = 0;
  warned_out_of_step_ = false;
  close_due_ = ended_ = run_ends_ = false;
  return true;
}

void Tape::Clear(void) {
  std::string unused;
  Load("", "", unused);
}

bool Tape::Seed(unsigned& seed) const {
  if (script_.has_seed) seed = script_.seed;
  return script_.has_seed;
}

// Another set-up (no 3D board, say) reads the clock in other frames: the
// run goes on, but it is no longer the recorded one. Said once a replay.
void Tape::WarnOutOfStep(const std::string& what) {
  if (warned_out_of_step_) return;
  warned_out_of_step_ = true;
  std::fprintf(stderr, "quibbletronix: %s; this replay is out of step with the recorded run\n",
               what.c_str());
}

std::vector<InputEvent> Tape::EventsOf(long frame) {
  frame_ = frame;
  std::vector<InputEvent> events;
  const InputEvent close = {.kind = EventKind::kClose, .frame = frame};
  // kept: past the last reading the clock stands still and the window is
  // closed; a demo of a run that was killed ends where its file ends. The
  // close comes at the pump after the reading that ran out.
  if (close_due_ && !ended_) {
    ended_ = true;
    events.push_back(close);
  }
  while (next_ < script_.events.size() && script_.events[next_].frame <= frame) {
    InputEvent event = script_.events[next_++];
    if (event.kind == EventKind::kButton) {
      buttons_ = event.down ? buttons_ | (1u << event.code) : buttons_ & ~(1u << event.code);
    }
    if (event.kind == EventKind::kFocus && event.held == kHeldAsScripted) event.held = buttons_;
    events.push_back(event);
  }
  if (!Replaying()) return events;
  const bool events_left = next_ < script_.events.size();
  // A demo whose run ended in a pump before its frame ran (its display
  // went away) ends in its last line, a close of the frame after its last
  // reading: the replay ends there too, not a frame later.
  run_ends_ = !events_left && !events.empty() && events.back().kind == EventKind::kClose &&
              events.back().frame == frame && clock_.Last().frame == frame - 1;
  // A reading of an earlier frame not taken: a set-up that reads the clock
  // less often (a board that cannot be opened), which would otherwise play
  // on past the file's end for ever.
  ClockReading next;
  if (clock_.Next(next) && next.frame < frame) {
    WarnOutOfStep("the demo's clock reading of frame " + std::to_string(next.frame) +
                  " is not taken by frame " + std::to_string(frame));
    if (frame > clock_.Last().frame && !events_left && !ended_) {
      ended_ = true;
      events.push_back(close);
    }
  }
  return events;
}

bool Tape::StopRecording(void) {
  std::string error;
  if (StopRecording(error)) return true;
  std::fprintf(stderr, "quibbletronix: %s\n", error.c_str());
  return false;
}

void Tape::Record(InputEvent event) {
  event.frame = frame_;
  writer_.Write(event);
}

bool Tape::ReplayReading(long& ms) {
  if (!clock_.Replace()) return false;
  ClockReading reading;
  if (clock_.Take(reading)) {
    if (reading.frame != frame_) {
      WarnOutOfStep("the demo's clock reading of frame " + std::to_string(reading.frame) +
                    " is taken at frame " + std::to_string(frame_));
    }
  } else {
    // Out of readings: a killed run's demo ends here; one whose input goes
    // on was recorded with fewer readings than this replay takes.
    if (next_ < script_.events.size()) {
      WarnOutOfStep("the demo has no clock reading left for frame " + std::to_string(frame_) +
                    ", though its input goes on");
    }
    close_due_ = true;
  }
  ms = reading.ms;
  return true;
}

void Tape::RecordReading(long ms) {
  if (!writer_.IsRecording()) return;
  writer_.Write({.kind = EventKind::kClock, .frame = frame_, .x = ms});
  writer_.Flush();  // once a frame: a run that is killed keeps its demo
}
