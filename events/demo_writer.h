// The demo being recorded (--record FILE): each input the game took, as a
// line at the frame whose message pump took it in, every clock reading, and
// the seed at the head (events/grammar.h has the lines).
#pragma once
#include <cstdio>
#include <string>

#include "events/event.h"
#include "events/motion_sum.h"

class DemoWriter {
 public:
  // Creates (or empties) the file and writes its head: a comment with the
  // options of the run (how), then the seed line. On failure, a one-line
  // reason.
  bool Start(const std::string& path, unsigned seed, const std::string& how, std::string& error);
  // Ends the recording; false, with the reason, when the file could not be
  // written completely. True when none was being recorded.
  bool Stop(std::string& error);
  bool IsRecording(void) const { return file_ != nullptr; }
  // An input the game took, at its frame (event.frame).
  void Write(const InputEvent& event);
  // Writes out what waits, so that a run that is killed keeps its demo.
  void Flush(void);

 private:
  void WriteLine(const InputEvent& event, bool with_held = false);
  void WritePendingMotion(void);
  void HoldMotion(EventKind kind, const InputEvent& event);
  bool PendingInFrame(EventKind kind, long frame) const;
  void WriteNow(const InputEvent& event, bool with_held = false);
  void WriteMouseAxis(bool y_axis, long long count, long frame);

  FILE* file_ = nullptr;
  std::string path_;
  bool write_failed_ = false;
  unsigned buttons_ = 0;  // the buttons the written lines hold, as the reader counts them
  // Motion not yet written, kept to join what follows it in the same frame:
  // a device event of x waits for one of y to share a "mouse DX DY" line,
  // and pointer motion is summed, as the device gathers it, into one
  // "motion DX DY" line until anything else happens.
  bool pending_ = false;
  EventKind pending_kind_ = EventKind::kMotion;
  long pending_frame_ = 0;
  MotionSum pending_motion_;
};
