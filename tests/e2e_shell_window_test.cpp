// The real window on a virtual X display: it opens on the 3D view, O shows
// the console with the start-up lines, U brings the 3D view back, and Q or
// the close after --frames end the game with code 0.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "shell_run.h"

namespace {

bool OnPath(const char* program) {
  return std::system(("command -v " + std::string(program) + " >/dev/null 2>&1").c_str()) == 0;
}

void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

class XServer {
 public:
  XServer() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      std::string fd = std::to_string(fds[1]);
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1024x768x24", "-nolisten",
             "tcp", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    char text[16] = {};
    ssize_t got = read(fds[0], text, sizeof text - 1);
    close(fds[0]);
    if (got > 1) name_ = ":" + std::string(text, static_cast<size_t>(got - 1));
  }
  ~XServer() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  const std::string& name() const { return name_; }

 private:
  pid_t pid_ = -1;
  std::string name_;
};

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
};

// The screen or one window as an 8-bit binary PPM, through ImageMagick's
// import.
Picture GrabScreen(const std::string& display, const std::string& dir,
                   const std::string& window = "root") {
  Picture picture;
  std::string path = dir + "/screen.ppm";
  if (std::system(("DISPLAY=" + display + " import -depth 8 -window " + window + " '" + path +
                   "' 2>/dev/null").c_str()) != 0) {
    return picture;
  }
  std::string data = shell_test::ReadFile(path);
  int maxval = 0, used = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &picture.width, &picture.height, &maxval, &used) != 3 ||
      maxval != 255) {
    return Picture();
  }
  picture.rgb.assign(data.begin() + used + 1, data.end());
  return picture;
}

// The share of white pixels in the middle of the screen, where the window is.
double WhiteShare(const Picture& picture) {
  if (picture.rgb.size() < static_cast<size_t>(picture.width) * picture.height * 3) return -1;
  long white = 0, all = 0;
  for (int y = picture.height / 2 - 100; y < picture.height / 2 + 100; y++) {
    for (int x = picture.width / 2 - 100; x < picture.width / 2 + 100; x++, all++) {
      const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
      white += p[0] > 240 && p[1] > 240 && p[2] > 240;
    }
  }
  return static_cast<double>(white) / all;
}

int Xdotool(const std::string& display, const std::string& args) {
  return std::system(("DISPLAY=" + display + " xdotool " + args + " >/dev/null 2>&1").c_str());
}

// Starts the game in the window; returns its process id.
pid_t StartGame(const std::string& display, const std::string& dir, const char* frames,
                const char* size = "640x480") {
  pid_t game = fork();
  if (game == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.c_str(), 1);
    // In a sanitizer build, the display's own libraries (D-Bus, the GL
    // driver) keep a little memory to the end; the headless tests check
    // the game's leaks.
    setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(126);
    execl(QTX_BINARY, QTX_BINARY, "--seed", "1", "--frames", frames, "--trace", "trace.tsv",
          "--size", size, static_cast<char*>(nullptr));
    _exit(127);
  }
  return game;
}

// Waits up to ten seconds for the game to end; its exit code, or -1.
int WaitForExit(pid_t game) {
  int status = 0;
  for (int i = 0; i < 100; i++, Wait(100)) {
    if (waitpid(game, &status, WNOHANG) == game) return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  kill(game, SIGKILL);
  waitpid(game, &status, 0);
  return -1;
}

// The window's id once it shows; empty after ten seconds without it.
std::string WaitForWindow(const std::string& display) {
  for (int i = 0; i < 100; i++, Wait(100)) {
    FILE* p = popen(("DISPLAY=" + display + " xdotool search --name '^Quibbletronix$' 2>/dev/null").c_str(), "r");
    char id[64] = {};
    bool got = p && std::fgets(id, sizeof id, p);
    if (p) pclose(p);
    if (got) return std::string(id, std::strcspn(id, "\n"));
  }
  return "";
}

// Whether every pixel of the columns [x0, x1) of the picture is black.
bool ColumnsBlack(const Picture& picture, int x0, int x1) {
  for (int y = 0; y < picture.height; y++) {
    for (int x = x0; x < x1; x++) {
      const unsigned char* p = &picture.rgb[(static_cast<size_t>(y) * picture.width + x) * 3];
      if (p[0] > 8 || p[1] > 8 || p[2] > 8) return false;
    }
  }
  return true;
}

TEST(ShellWindow, OShowsTheConsoleUBringsBackThe3DViewAndQQuits) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  XServer x;
  ASSERT_FALSE(x.name().empty());
  std::string dir = shell_test::MakeFolder();
  pid_t game = StartGame(x.name(), dir, "100000");
  ASSERT_GT(game, 0);
  ASSERT_FALSE(WaitForWindow(x.name()).empty());
  Wait(1000);
  bool can_grab = OnPath("import");
  double shown_3d = can_grab ? WhiteShare(GrabScreen(x.name(), dir)) : 0;
  Xdotool(x.name(), "key o");
  Wait(700);
  double console = can_grab ? WhiteShare(GrabScreen(x.name(), dir)) : 1;
  Xdotool(x.name(), "key u");
  Wait(700);
  double back = can_grab ? WhiteShare(GrabScreen(x.name(), dir)) : 0;
  Xdotool(x.name(), "key q");
  EXPECT_EQ(WaitForExit(game), 0);
  std::string out = shell_test::ReadFile(dir + "/out.txt");
  shell_test::RemoveFolder(dir);
  EXPECT_NE(out.find("ugh: 1\n"), std::string::npos) << out;
  EXPECT_LT(shown_3d, 0.5) << "the 3D view is mostly dark";
  EXPECT_GT(console, 0.8) << "the console is black text on white";
  EXPECT_LT(back, 0.5);
}

TEST(ShellWindow, TheCloseAfterTheLastFrameEndsTheGameWithCodeZero) {
  if (!OnPath("Xvfb") || !OnPath("xdotool")) GTEST_SKIP() << "needs Xvfb and xdotool";
  XServer x;
  ASSERT_FALSE(x.name().empty());
  std::string dir = shell_test::MakeFolder();
  pid_t game = StartGame(x.name(), dir, "30");
  ASSERT_GT(game, 0);
  EXPECT_EQ(WaitForExit(game), 0);
  bool has_trace_header = false;
  auto frames = shell_test::ParseTrace(shell_test::ReadFile(dir + "/trace.tsv"), has_trace_header);
  shell_test::RemoveFolder(dir);
  ASSERT_FALSE(frames.empty());
  EXPECT_EQ(frames.back()["frame"], 30);
}

TEST(ShellWindow, TheDisplayIsScaledToFitWithItsShapeKept) {
  if (!OnPath("Xvfb") || !OnPath("xdotool") || !OnPath("import")) {
    GTEST_SKIP() << "needs Xvfb, xdotool and import";
  }
  XServer x;
  ASSERT_FALSE(x.name().empty());
  std::string dir = shell_test::MakeFolder();
  pid_t game = StartGame(x.name(), dir, "100000", "900x400");
  ASSERT_GT(game, 0);
  std::string window = WaitForWindow(x.name());
  ASSERT_FALSE(window.empty());
  Wait(1000);
  Picture shot = GrabScreen(x.name(), dir, window);
  Xdotool(x.name(), "key q");
  EXPECT_EQ(WaitForExit(game), 0);
  shell_test::RemoveFolder(dir);
  ASSERT_EQ(shot.width, 900);
  ASSERT_EQ(shot.height, 400);
  // 400 high makes the picture 533 wide, centred: bars of 183 on each side.
  EXPECT_TRUE(ColumnsBlack(shot, 0, 180));
  EXPECT_TRUE(ColumnsBlack(shot, 720, 900));
  EXPECT_FALSE(ColumnsBlack(shot, 190, 710)) << "the 3D view shows between the bars";
}

}  // namespace
