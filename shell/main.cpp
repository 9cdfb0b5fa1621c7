// On Linux the program starts here and hands over to WinMain once the
// options have set up the layers.
#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/win32.h"
#include "shell/3dstart.h"
#include "shell/options.h"

int main(int argc, char** argv) {
  int code = ParseOptions(argc, argv);
  if (code >= 0) return code;
  std::string error;
  if (!PlatformStart(error)) {
    std::fprintf(stderr, "quibbletronix: %s\n", error.c_str());
    return 1;
  }
  return WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL);
}
