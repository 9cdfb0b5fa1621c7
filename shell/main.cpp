// On Linux the program starts here and hands over to WinMain once the
// options have set up the layers.
#include <cstdio>
#include <string>

#include "files/exit_status.h"
#include "files/standard_descriptors.h"
#include "host/host.h"
#include "host/win32.h"
#include "shell/3dstart.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  // Before any file is opened: none may take the place of standard output.
  files::KeepStandardDescriptorsOpen();
  // Before anything else is set to run at exit, so that a failure there
  // still ends the run with code 1 after every other exit step.
  files::HoldExitStatus();
  int code = ParseOptions(argc, argv);
  if (code >= 0) return code;
  std::string error;
  if (!PlatformStart(error)) {
    std::fprintf(stderr, "quibbletronix: %s\n", error.c_str());
    return 1;
  }
  return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
