// The console as the fuzz target sees it: lines are formatted into MyS and
// passed to Print, which keeps nothing. Printing millions of lines would
// only slow the fuzzer down.
#include <cstring>

#include "shell/3dstart.h"
#include "shell/winstuff.h"

char MyS[256];

int Print(const char* mytext) {
  // The line is measured as the real console does, so that a line without
  // its terminator is still caught.
  return std::strlen(mytext) < sizeof MyS ? 1 : 0;
}
