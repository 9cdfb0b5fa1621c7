#include "shell/finish.h"

#include <cstdio>
#include <string>

#include "events/tape.h"
#include "host/host.h"
#include "shell/options.h"
#include "shell/save_settings.h"
#include "shell/sound_output.h"
#include "shell/trace.h"

int FinishRun(int code) {
  std::string message;
  // A window system that went away ends the run at once, with code 1.
  if (PlatformFault(message)) {
    std::fprintf(stderr, "quibbletronix: %s\n", message.c_str());
    code = 1;
  } else {
    SaveChangedSettings();  // while the window system is still there to ask
  }
  // A trace, a screenshot or a demo that was asked for and not written is a
  // failure.
  if (!CloseTrace()) code = 1;  // it has said why
  if (!FinishSound()) code = 1;  // it has said why
  if (!PlatformFinish(message)) {
    std::fprintf(stderr, "quibbletronix: %s\n", message.c_str());
    code = 1;
  }
  if (!InputTape().StopRecording(message)) {
    std::fprintf(stderr, "quibbletronix: %s\n", message.c_str());
    code = 1;
  }
  std::fflush(nullptr);
  return code;
}
