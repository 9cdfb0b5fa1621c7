// A gamepad in a real window on a virtual display: the game runs in a child
// of the test, which plugs SDL's virtual joystick in once the game has
// started (so the pad comes in while the game runs) and works its Start
// button, left stick and Back button frame by frame; the trace shows the
// paddle steered, the screenshots the display handed over and taken again.
#include <SDL.h>

#include <string>

#include "host/host.h"
#include "shell/3dstart.h"
#include "shell/finish.h"
#include "shell/options.h"
#include "tests/xvfb_fixture.h"

namespace {

using namespace xvfb_test;

SDL_Joystick* g_virtual = nullptr;
long g_focusedFrames = 0;

// Counted from the first frame with the keyboard focus (the window
// system's pad events reach a focused window only).
void WorkThePad(void) {
  if (!g_virtual || !SDL_GetKeyboardFocus()) return;
  const long k = g_focusedFrames++;
  auto button = [](SDL_GameControllerButton b, bool down) {
    SDL_JoystickSetVirtualButton(g_virtual, b, down ? SDL_PRESSED : SDL_RELEASED);
  };
  if (k == 5) button(SDL_CONTROLLER_BUTTON_START, true);
  if (k == 6) button(SDL_CONTROLLER_BUTTON_START, false);
  if (k == 10) SDL_JoystickSetVirtualAxis(g_virtual, SDL_CONTROLLER_AXIS_LEFTX, 32767);
  if (k == 20) SDL_JoystickSetVirtualAxis(g_virtual, SDL_CONTROLLER_AXIS_LEFTX, 0);
  if (k == 30 || k == 150) button(SDL_CONTROLLER_BUTTON_BACK, true);
  if (k == 31 || k == 151) button(SDL_CONTROLLER_BUTTON_BACK, false);
  if (k == 300) {
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
}

// The game, in this process's child, in the folder dir.
pid_t StartGameWithVirtualPad(const Display& display, const std::string& dir) {
  pid_t child = fork();
  if (child != 0) return child;
  if (chdir(dir.c_str()) != 0) _exit(126);
  setenv("DISPLAY", display.name().c_str(), 1);
  if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(126);
  const char* argv[] = {"quibbletronix", "--no-config", "--seed", "1", "--trace", "trace.tsv"};
  if (ParseOptions(6, const_cast<char**>(argv)) >= 0) _exit(125);
  std::string error;
  if (!PlatformStart(error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    _exit(124);
  }
  const int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER,
                                              SDL_CONTROLLER_AXIS_MAX, SDL_CONTROLLER_BUTTON_MAX, 0);
  g_virtual = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
  if (!g_virtual) {
    std::fprintf(stderr, "no virtual joystick: %s\n", SDL_GetError());
    _exit(123);
  }
  FrameEndHook = WorkThePad;
  _exit(FinishRun(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL)));
}

TEST(PadWindow, SdlsVirtualJoystickPluggedInWhileTheGameRunsSteersThePaddle) {
  Display display;
  SKIP_WITHOUT_DISPLAY(display);
  const std::string dir = shell_test::MakeFolder();
  pid_t child = StartGameWithVirtualPad(display, dir);
  ASSERT_GT(child, 0);
  std::string window, out;
  for (int i = 0; i < 100 && window.empty(); i++, Wait(100)) {
    if (display.Run("xdotool search --name '^Quibbletronix$'", &out) == 0 && !out.empty())
      window = out.substr(0, out.find('\n'));
  }
  ASSERT_FALSE(window.empty()) << shell_test::ReadFile(dir + "/err.txt");
  ASSERT_EQ(display.Protocol("focus " + window), 0);

  // Back: the console, white; Back again: the 3D view. Screenshots only
  // while the game runs (a window that is gone cannot be taken).
  int status = 0;
  bool ended = false;
  auto shot_when = [&](const char* name, auto test) {
    Shot s;
    for (int i = 0; i < 50 && !(ended = waitpid(child, &status, WNOHANG) == child); i++, Wait(200)) {
      s = Screenshot(display, window, dir + "/" + name);
      if (s.ok() && test(s)) break;
    }
    return s;
  };
  const long whole = 640 * 480;
  Shot console = shot_when("console.ppm", [&](const Shot& s) { return s.Count(White) > whole * 8 / 10; });
  EXPECT_GT(console.Count(White), whole * 8 / 10) << "Back hands the display over";
  Shot back = shot_when("back.ppm", [&](const Shot& s) { return s.Count(White) < whole / 10; });
  EXPECT_LT(back.Count(White), whole / 10) << "and takes it again";

  for (int i = 0; i < 200 && !ended; i++, Wait(100)) ended = waitpid(child, &status, WNOHANG) == child;
  if (!ended) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << shell_test::ReadFile(dir + "/err.txt");
  bool header = false;
  auto trace = shell_test::ParseTrace(shell_test::ReadFile(dir + "/trace.tsv"), header);
  ASSERT_FALSE(trace.empty());
  EXPECT_EQ(trace.back()["pause"], 0) << "Start";
  EXPECT_EQ(trace.back()["paddle_x"], 40) << "ten frames of the left stick at full travel";
  EXPECT_EQ(trace.back()["paddle_y"], 0);
  if (HasFailure())
    std::printf("The game's folder is kept: %s\n", dir.c_str());
  else
    shell_test::RemoveFolder(dir);
}

}  // namespace
