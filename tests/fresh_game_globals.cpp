// After every test the game's globals that tests change in memory are put
// back as a fresh run has them (paused, auto-play off, no key down, the
// start-up camera), so that what runs next in this process, and a game a
// test forks from it, starts as the program does.
#include <gtest/gtest.h>

#include <cstring>

#include "shell/3dstart.h"
#include "shell/controls.h"
#include "shell/winstuff.h"

namespace {
class FreshGameGlobals : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    Pause = 1;
    Comp = 0;
    std::memset(keys, 0, sizeof keys);
    CameraMode = 13;
  }
};

const bool g_registered = [] {
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshGameGlobals);
  return true;
}();
}  // namespace
