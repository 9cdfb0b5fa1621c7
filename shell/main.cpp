// The program starts here on Linux and on Windows (the browser's module
// has its own entry, host/web/main_web.cpp) and hands over to WinMain once
// the options have set up the layers.
#include <cstdio>
#include <string>

#include "files/standard_descriptors.h"
#include "host/host.h"
#include "host/window_api.h"
#include "shell/3dstart.h"
#include "shell/finish.h"
#include "shell/options.h"
#include "shell/trace.h"

int main(int argc, char** argv) {
  // Before any file is opened: none may take the place of standard output.
  files::KeepStandardDescriptorsOpen();
  int code = ParseOptions(argc, argv);
  if (code >= 0) return code;
  std::string error;
  if (!PlatformStart(error)) {
    AbandonTrace();  // a start that fails leaves every output as it was
    std::fprintf(stderr, "quibbletronix: %s\n", error.c_str());
    return 1;
  }
  return FinishRun(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL));
}
