// The Windows program under Wine: the zip unpacked and the wine prefix that
// tests/wine/set-up made in QTX_WINE_DIR. Each test ends the prefix's Wine
// processes, so that the next starts with its own display. The tests skip
// where there is no Windows build (tools/windows-build makes it).
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/shell_run.h"

namespace wine_test {

const char kWine[] = "/usr/lib/wine/wine64";
const char kWineServer[] = "/usr/lib/wine/wineserver64";
const std::string kPrefix = QTX_WINE_DIR "/prefix";
const std::string kProgram = QTX_WINE_DIR "/program/quibbletronix.exe";

// The variables every run under Wine gets: the prefix, Wine's own
// diagnostics left out of standard error, no offer to install Mono or Gecko.
inline void SetWineEnvironment(void) {
  setenv("WINEPREFIX", kPrefix.c_str(), 1);
  setenv("WINEDEBUG", "-all", 1);
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=", 1);
}

// The command that starts the Windows program, for shell_test::RunProgram.
inline std::string Command(void) { return std::string(kWine) + " '" + kProgram + "'"; }

inline bool Built(void) {
  return std::system(("test -f '" + kProgram + "' && test -d '" + kPrefix + "'").c_str()) == 0;
}

class WineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Built()) GTEST_SKIP() << "no Windows build (tools/windows-build makes it)";
    SetWineEnvironment();
    dir_ = shell_test::MakeFolder();
    ASSERT_FALSE(dir_.empty());
  }
  void TearDown() override {
    // The next test's Wine must not meet this one's server on its way out.
    const std::string server(kWineServer);
    std::system((server + " --kill >/dev/null 2>&1; " + server + " --wait >/dev/null 2>&1").c_str());
    if (HasFailure())
      std::printf("The test's folder is kept: %s\n", dir_.c_str());
    else
      shell_test::RemoveFolder(dir_);
  }
  // The Windows program headless from the test's folder, without a display.
  shell_test::Outcome RunWindows(const std::string& options) {
    return shell_test::RunProgram(dir_, options, "env -u DISPLAY", false, "", Command());
  }
  // The Linux program, from the same folder.
  shell_test::Outcome RunLinux(const std::string& options) {
    return shell_test::RunProgram(dir_, options, "env -u DISPLAY");
  }
  std::string dir_;
};

}  // namespace wine_test
