// The gamepad's library under Wine: the game looks for xinput1_4.dll, then
// xinput9_1_0.dll, and without either plays on without a pad, saying so.
// Wine's own libraries are turned off one by one (WINEDLLOVERRIDES).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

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

}  // namespace
