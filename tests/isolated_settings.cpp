// Every test, and every game a test starts, reads its settings from an
// empty folder of its own, never from the settings of whoever runs the
// suite: XDG_CONFIG_HOME is set for the whole test program before any test
// runs.
#include <unistd.h>

#include <cstdlib>
#include <string>

namespace {
struct IsolatedSettings {
  std::string folder;
  IsolatedSettings() {
    char name[] = "/tmp/qtx_config_XXXXXX";
    if (mkdtemp(name)) folder = name;
    // No folder: a path that cannot exist still keeps the user's own out.
    setenv("XDG_CONFIG_HOME", folder.empty() ? "/nonexistent/qtx_config" : folder.c_str(), 1);
  }
  ~IsolatedSettings() {
    if (!folder.empty()) std::system(("rm -rf '" + folder + "'").c_str());
  }
} g_isolatedSettings;
}  // namespace
