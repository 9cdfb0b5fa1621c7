// Reading a whole scripted input or demo.
#include "events/script.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "events/grammar.h"

bool ReadScript(const std::string& text, const std::string& name, Script& script,
                std::string& error) {
  Script read_so_far;
  Script& s = read_so_far;
  bool last_unended = false;
  const std::vector<std::string> lines = SplitScriptLines(text, last_unended);
  for (size_t index = 0; index < lines.size(); index++) {
    const long number = static_cast<long>(index) + 1;
    const std::string& line = lines[index];
    // A demo's last line without its line end is what a run killed while
    // writing it left: cut anywhere (a reading of 2416 cut to 24), so left
    // out. A hand-written script's last line often has none.
    if (last_unended && index + 1 == lines.size() && (s.has_seed || !s.readings.empty())) {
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
    // A demo's seed and clock readings are no events: the start-up and the
    // clock take them, the readings in the order they were made.
    if (ok && e.kind == EventKind::kSeed) {
      ok = !s.has_seed;
      if (!ok) why = "a second seed line";
      s.has_seed = true;
      s.seed = static_cast<unsigned>(e.x);
    } else if (ok && e.kind == EventKind::kClock) {
      ok = s.readings.empty() ||
           (e.frame >= s.readings.back().frame && e.x >= s.readings.back().ms);
      if (!ok) why = "a clock reading before the one above it";
      s.readings.push_back(ClockReading{e.frame, static_cast<long>(e.x)});
    } else if (ok) {
      s.events.push_back(e);
      if (e.kind == EventKind::kFocus && e.down && !read.held_given) {
        s.events.back().held = kHeldAsScripted;
      }
    }
    if (!ok) {
      error = name + ":" + std::to_string(number) + ": " + why;
      return false;
    }
  }
  // kept: events of one frame keep their order in the file.
  std::stable_sort(s.events.begin(), s.events.end(),
                   [](const InputEvent& a, const InputEvent& b) { return a.frame < b.frame; });
  script = std::move(read_so_far);
  return true;
}
