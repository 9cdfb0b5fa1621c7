/*
 * Formats as script lines the events the window layer takes, in order.
 */
#include "tests/windows/demo_lines.h"

#include "events/grammar.h"
#include "host/pad.h"
#include "host/window_layer.h"

std::vector<std::string> DemoLinesOf(const std::vector<InputEvent>& events) {
  std::vector<std::string> lines;
  // A copy, so the caller's events stay unchanged.
  for (InputEvent e : events)
    if (TakeInputEvent(e)) lines.push_back(FormatScriptLine(e));
  return lines;
}

void ForgetThePad(void) { PadReset(); }
