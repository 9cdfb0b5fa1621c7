// The gamepad under Wine. The game looks for xinput1_4.dll, then
// xinput9_1_0.dll, and without either plays on without a pad, saying so
// (Wine's own libraries turned off one by one, WINEDLLOVERRIDES). With a
// stand-in of xinput1_4.dll beside it (tests/windows/xinput_standin.cpp)
// the game plays a pad's states and records them as the Linux build
// records its pad, and the demo replays on Linux to the Windows trace.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/read_file.h"
#include "tests/wine/wine_fixture.h"
#include "tests/xvfb_fixture.h"

namespace {

class WinePad : public wine_test::WineTest {
 protected:
  void TearDown() override {
    wine_test::SetWineEnvironment();  // the overrides every other test has
    wine_test::WineTest::TearDown();
  }
};

TEST_F(WinePad, TheGameStartsWithEitherXInputOrNone) {
  SKIP_WITHOUT_TOOLS();
  const char kMissing[] = "no gamepads: XInput is missing";
  const struct {
    const char* turned_off;
    bool missing;
  } cases[] = {
      {"", false},
      {"xinput1_4=", false},  // the older library in its place
      {"xinput1_4=;xinput9_1_0=", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("turned off: ") + c.turned_off);
    setenv("WINEDLLOVERRIDES", (std::string("mscoree,mshtml=;") + c.turned_off).c_str(), 1);
    xvfb_test::Display x;
    SKIP_WITHOUT_DISPLAY(x);
    xvfb_test::Game game(x, {"--no-config", "--frames", "30"}, nullptr,
                         {wine_test::kWine, wine_test::kProgram});
    ASSERT_TRUE(game.started());
    EXPECT_EQ(game.WaitForExit(), 0) << game.Errors();
    EXPECT_EQ(game.Errors().find(kMissing) != std::string::npos, c.missing) << game.Errors();
    const std::string server(wine_test::kWineServer);
    std::system((server + " --kill >/dev/null 2>&1; " + server + " --wait >/dev/null 2>&1").c_str());
  }
}

TEST_F(WinePad, APadsStatesAreRecordedAsOnLinuxAndReplayThere) {
  SKIP_WITHOUT_TOOLS();
  // The program with the stand-in beside it, where it is looked for first.
  namespace fs = std::filesystem;
  const std::string program = dir_ + "/program";
  fs::copy(QTX_WINE_DIR "/program", program, fs::copy_options::recursive);
  fs::copy_file(QTX_WINE_DIR "/pad/xinput1_4.dll", program + "/xinput1_4.dll");
  setenv("WINEDLLOVERRIDES", "mscoree,mshtml=;xinput1_4=n", 1);
  xvfb_test::Display x;
  SKIP_WITHOUT_DISPLAY(x);
  std::string demo, trace;
  {
    xvfb_test::Game game(x, {"--no-config", "--frames", "120", "--record", "demo.txt"}, nullptr,
                         {wine_test::kWine, program + "/quibbletronix.exe"});
    ASSERT_TRUE(game.started());
    ASSERT_EQ(game.WaitForExit(), 0) << game.Errors();
    demo = ReadFile(game.dir() + "/demo.txt");
    trace = ReadFile(game.dir() + "/trace.tsv");
  }
  // The demo's pad lines without their frames: the stand-in's states as
  // SDL's pad gives them on Linux (y down), the dead zone taken out.
  std::vector<std::string> pad;
  std::istringstream lines(demo);
  for (std::string line; std::getline(lines, line);)
    if (line.find(" pad ") != std::string::npos) pad.push_back(line.substr(line.find("pad ")));
  EXPECT_EQ(pad, (std::vector<std::string>{
                     "pad button down Start", "pad button up Start", "pad axis LeftX 32767",
                     "pad axis LeftX 0", "pad axis LeftY 32767", "pad button down A",
                     "pad axis LeftY 0", "pad button up A"}))
      << demo;

  std::ofstream(dir_ + "/demo.txt") << demo;
  shell_test::Outcome replayed = RunLinux("--headless --input demo.txt --trace replayed.tsv");
  ASSERT_EQ(replayed.code, 0) << replayed.err;
  EXPECT_TRUE(ReadFile(dir_ + "/replayed.tsv") == trace) << "the Linux replay's trace differs";
}

}  // namespace
