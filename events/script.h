// A scripted input or a demo file read whole: its events in the order the
// game takes them, its seed and its clock readings.
#pragma once
#include <string>
#include <vector>

#include "events/event.h"

struct ClockReading {
  long frame = 0;
  long ms = 0;
};

struct Script {
  std::vector<InputEvent> events;  // in frame order, those of one frame in file order
  bool has_seed = false;
  unsigned seed = 0;
  std::vector<ClockReading> readings;  // in the order they were made
};

// A focus-in whose line names no buttons: it comes back holding those the
// script's own lines hold then.
constexpr unsigned kHeldAsScripted = ~0u;

// Reads and checks a whole script or demo, given as text (name is the
// file's, for messages). On a bad line, false, and error names the file and
// the line number. A demo's last line without its line end (a run killed
// while writing it) is left out with a warning.
bool ReadScript(const std::string& text, const std::string& name, Script& script,
                std::string& error);
