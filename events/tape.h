// The tape: every input from outside on its one way to the game, and back
// out into the demo. The host's message pump asks it for the frame's input
// (the scripted input's events, a demo's in place of the window system's),
// hands each event the game took back to it to record, and the clock asks
// it for the readings; it calls nobody.
//
// - Reading (--input FILE): a script's events come at their frames beside
//   the window system's; a demo's (a file with clock lines) are the only
//   input, its readings take the clock's place and its seed that of the
//   calendar time, and the window system's events are left out but for
//   closing the window.
// - Recording (--record FILE): each input that reached the game is written
//   as a demo line at the frame whose pump took it in, with every clock
//   reading and the seed at the head.
#pragma once
#include <string>
#include <vector>

#include "events/clock_readings.h"
#include "events/demo_writer.h"
#include "events/event.h"
#include "events/script.h"

class Tape {
 public:
  // --- Reading ---

  // Reads and checks a whole script or demo (name is the file's, for
  // messages); on a bad line, false with the reason, and nothing is kept.
  bool Load(const std::string& text, const std::string& name, std::string& error);
  // Forgets the loaded script.
  void Clear(void);
  // The demo's seed, when the script has a seed line.
  bool Seed(unsigned& seed) const;
  // True while a demo plays: the player's own input is then left out.
  bool Replaying(void) const { return clock_.Replace(); }
  // A new window: its first message pump is frame 0.
  void RestartFrames(void) { frame_ = 0; }
  // The input of the message pump of `frame`: the script's events of the
  // frame, and the close that ends a replay past its file.
  std::vector<InputEvent> EventsOf(long frame);
  // Whether the window system's event is input while the tape reads.
  bool Admits(const InputEvent& event) const {
    return !Replaying() || event.kind == EventKind::kClose;
  }
  // The demo's run ended in this pump, before the game's frame ran (its
  // display went away): the replay ends there too.
  bool RunEndsHere(void) const { return run_ends_; }

  // --- Recording ---

  bool StartRecording(const std::string& path, unsigned seed, const std::string& how,
                      std::string& error) {
    return writer_.Start(path, seed, how, error);
  }
  // False, with the reason, when the demo could not be written completely.
  bool StopRecording(std::string& error) { return writer_.Stop(error); }
  bool StopRecording(void);  // the same, the reason on standard error
  // An input the game took in the pump of the current frame.
  void Record(InputEvent event);
  // The pump is over: what it took in is written out.
  void EndFrame(void) { writer_.Flush(); }

  // --- The clock ---

  // While a demo plays, its next reading of the millisecond clock, in
  // place of the clock's own: false when none plays.
  bool ReplayReading(long& ms);
  // The reading the game takes, written to the demo.
  void RecordReading(long ms);

 private:
  void WarnOutOfStep(const std::string& what);

  Script script_;
  size_t next_ = 0;        // the script's first event not yet given
  unsigned buttons_ = 0;   // the scripted mouse buttons held now
  ClockReadings clock_;
  DemoWriter writer_;
  long frame_ = 0;  // the frame whose message pump runs, or ran last
  bool warned_out_of_step_ = false;
  bool close_due_ = false;  // the replay ran out of clock readings: its close is due
  bool ended_ = false;      // the close that ends the replay was given
  bool run_ends_ = false;
};

// The one tape of the run.
Tape& InputTape(void);
