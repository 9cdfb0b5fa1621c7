// The real game in a real window on a virtual X display, driven as a
// player drives it: xdotool for the keyboard, the pointer and the window's
// size, ImageMagick's import for screenshots of the window, and a small
// Python script (xvfb_protocol.py) for what a window manager would send:
// the input focus and the close request of the window manager protocol.
// There is no window manager; the script gives the focus as one would when
// a window is mapped.
#pragma once
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/png_read.h"
#include "tests/shell_run.h"

namespace xvfb_test {

inline void Wait(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

inline bool OnPath(const std::string& program) {
  return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// The tools the tests drive the display with; empty when all are there.
inline std::string MissingTools() {
  std::string missing;
  for (const char* tool : {"Xvfb", "xdotool", "import"})
    if (!OnPath(tool)) missing += std::string(" ") + tool;
  if (std::system("/usr/bin/python3 -c 'import Xlib' >/dev/null 2>&1") != 0)
    missing += " python3-xlib";
  return missing;
}

// A virtual display for the length of a test; name() is empty when the
// server did not start. The screen is larger than any window the tests
// make, so that screenshots of a window are never cut by its edge (or the
// size of a monitor, "1920x1080", for the full screen).
class Display {
 public:
  explicit Display(const std::string& screen = "1600x1200") : screen_(screen + "x24") {
    // Servers started at the same moment (parallel tests) can race for one
    // display number; the loser gives up, and a new try picks another.
    for (int attempt = 0; attempt < 8 && name_.empty(); attempt++) {
      if (attempt > 0) Wait(50 + 100 * attempt + (getpid() % 7) * 20);
      Start();
    }
  }
  ~Display() { Stop(); }

  const std::string& name() const { return name_; }

  void Start() {
    int fds[2];
    if (pipe(fds) != 0) return;
    pid_ = fork();
    if (pid_ == 0) {
      close(fds[0]);
      const std::string fd = std::to_string(fds[1]);
      // -noreset: by default the server resets when its last client goes
      // (each xdotool a test runs), and drops a game that connected
      // meanwhile before answering it: the game finds no display.
      execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", screen_.c_str(), "-nolisten",
             "tcp", "-noreset", static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    // The display number and a newline, once the server is up; they may
    // come in more than one write (display 10 as "10", then "\n").
    std::string number;
    char c = 0;
    while (number.size() < 8 && read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    close(fds[0]);
    if (!number.empty() && c == '\n')
      name_ = ":" + number;
    else
      Stop();
  }
  void Stop() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
    pid_ = -1;
  }

  // Runs a command on this display; its exit code.
  int Run(const std::string& command, std::string* out = nullptr) const {
    std::string line = "DISPLAY=" + name_ + " " + command;
    if (!out) {
      int status = std::system((line + " >/dev/null 2>&1").c_str());
      return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    FILE* p = popen((line + " 2>/dev/null").c_str(), "r");
    if (!p) return -1;
    out->clear();
    char buffer[256];
    while (size_t n = std::fread(buffer, 1, sizeof buffer, p)) out->append(buffer, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  int Xdotool(const std::string& args) const { return Run("xdotool " + args); }
  // What a window manager does: "focus WINDOW", "focus root", "close WINDOW".
  int Protocol(const std::string& args) const {
    return Run("/usr/bin/python3 '" QTX_SOURCE_DIR "/tests/xvfb_protocol.py' " + args);
  }

  // The window's place and size as the X server has them: x, y, w, h of
  // "xdotool getwindowgeometry"; empty when it cannot tell.
  std::vector<int> Geometry(const std::string& window) const {
    std::string out;
    int x, y, w, h;
    if (Run("xdotool getwindowgeometry " + window, &out) != 0 ||
        std::sscanf(out.c_str(), "Window %*s Position: %d,%d %*s %*s Geometry: %dx%d", &x, &y, &w,
                    &h) != 4)
      return {};
    return {x, y, w, h};
  }

 private:
  std::string screen_;
  pid_t pid_ = -1;
  std::string name_;
};

// A window manager on the display for the length of a test (the full
// screen is the window manager's to give); running() is false without one.
class WindowManager {
 public:
  explicit WindowManager(const Display& d) {
    if (!OnPath("openbox")) return;
    pid_ = fork();
    if (pid_ == 0) {
      setenv("DISPLAY", d.name().c_str(), 1);
      if (!freopen("/dev/null", "w", stdout) || !freopen("/dev/null", "w", stderr)) _exit(126);
      execlp("openbox", "openbox", "--sm-disable", static_cast<char*>(nullptr));
      _exit(127);
    }
    // Up once it owns the screen's window manager selection.
    for (int i = 0; i < 50 && !up_; i++, Wait(100)) up_ = d.Protocol("wm") == 0;
  }
  ~WindowManager() {
    if (pid_ > 0) {
      kill(pid_, SIGTERM);
      waitpid(pid_, nullptr, 0);
    }
  }
  bool running() const { return up_; }

 private:
  pid_t pid_ = -1;
  bool up_ = false;
};

struct Shot {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool ok() const { return width > 0 && rgb.size() >= (size_t)width * height * 3; }
  const unsigned char* At(int x, int y) const { return &rgb[((size_t)y * width + x) * 3]; }
  // Pixels of the rectangle [x0, x1) x [y0, y1) for which test holds.
  template <typename Test>
  long Count(int x0, int y0, int x1, int y1, Test test) const {
    long n = 0;
    for (int y = y0; y < y1; y++)
      for (int x = x0; x < x1; x++) n += test(At(x, y));
    return n;
  }
  template <typename Test>
  long Count(Test test) const {
    return Count(0, 0, width, height, test);
  }
};

// The gold of the character pictures.
inline bool Gold(const unsigned char* p) {
  return p[0] > 200 && p[1] > 140 && p[1] < 230 && p[2] < 90;
}
inline bool White(const unsigned char* p) { return p[0] > 240 && p[1] > 240 && p[2] > 240; }
inline bool Dark(const unsigned char* p) { return p[0] < 80 && p[1] < 80 && p[2] < 80; }
inline bool Black(const unsigned char* p) { return p[0] < 8 && p[1] < 8 && p[2] < 8; }
// The arena's walls: neutral greys.
inline bool Grey(const unsigned char* p) {
  int lo = std::min({p[0], p[1], p[2]}), hi = std::max({p[0], p[1], p[2]});
  return hi - lo <= 6 && lo > 70 && hi < 250;
}

// The window as it shows now, through a binary PPM.
inline Shot Screenshot(const Display& d, const std::string& window, const std::string& path) {
  Shot s;
  if (d.Run("import -window " + window + " -depth 8 '" + path + "'") != 0) return s;
  std::string data = shell_test::ReadFile(path);
  int maxval = 0, used = 0;
  if (std::sscanf(data.c_str(), "P6 %d %d %d%n", &s.width, &s.height, &maxval, &used) != 3 ||
      maxval != 255)
    return Shot();
  s.rgb.assign(data.begin() + used + 1, data.end());
  return s;
}

// A picture the game wrote (--screenshot) as RGB bytes; not ok() when it
// cannot be read.
inline Shot ReadPicture(const std::string& path) {
  Shot s;
  if (!ReadPngRgb(path, s.width, s.height, s.rgb)) return Shot();
  return s;
}

// Screenshots of the window until one passes `test`, for up to ten seconds:
// the first that passes, or the last one taken. The game answers a key or
// a resize a few frames later, and later still on a busy machine.
template <typename Test>
Shot ScreenshotWhen(const Display& d, const std::string& window, const std::string& path,
                    Test test) {
  Shot s;
  for (int i = 0; i < 50; i++, Wait(200)) {
    s = Screenshot(d, window, path);
    if (s.ok() && test(s)) break;
  }
  return s;
}

// Screenshots of the window until two in a row are alike and pass `test`,
// for up to ten seconds: the first such, or the last one taken. A paused
// game's picture stands still once it is drawn (and a switch is done).
template <typename Test>
Shot StillScreenshot(const Display& d, const std::string& window, const std::string& path,
                     Test test) {
  Shot before, now;
  for (int i = 0; i < 40; i++, Wait(250)) {
    now = Screenshot(d, window, path);
    if (now.ok() && before.ok() && now.width == before.width && now.rgb == before.rgb &&
        test(now))
      break;
    before = now;
  }
  return now;
}
inline Shot StillScreenshot(const Display& d, const std::string& window, const std::string& path) {
  return StillScreenshot(d, window, path, [](const Shot&) { return true; });
}

// In a sanitizer build the display's own libraries (D-Bus, the GL driver)
// keep a little memory to the end; the game started while this lives leaves
// them out of its leak check (the headless tests check the game's leaks).
struct DisplayLibrariesMayLeak {
  DisplayLibrariesMayLeak() { setenv("LSAN_OPTIONS", "detect_leaks=0", 1); }
  ~DisplayLibrariesMayLeak() { unsetenv("LSAN_OPTIONS"); }
};

// The game in the window, in a folder of its own with its trace, and with
// `script` as its scripted input when one is given. `program` is the
// command that starts the game, its first word a path (the Windows build's
// starts it under Wine).
class Game {
 public:
  Game(const Display& d, const std::vector<std::string>& options, const char* script = nullptr,
       const std::vector<std::string>& program = {QTX_BINARY})
      : display_(d) {
    dir_ = shell_test::MakeFolder();
    if (script) std::ofstream(dir_ + "/input.txt") << script;
    pid_ = fork();
    if (pid_ == 0) {
      if (chdir(dir_.c_str()) != 0) _exit(126);
      setenv("DISPLAY", d.name().c_str(), 1);
      // Settings of its own: what one game writes back no other reads.
      setenv("XDG_CONFIG_HOME", dir_.c_str(), 1);
      if (!freopen("out.txt", "w", stdout) || !freopen("err.txt", "w", stderr)) _exit(126);
      std::vector<const char*> argv;
      for (const std::string& word : program) argv.push_back(word.c_str());
      argv.insert(argv.end(), {"--seed", "1", "--trace", "trace.tsv"});
      if (script) argv.insert(argv.end(), {"--input", "input.txt"});
      for (const std::string& o : options) argv.push_back(o.c_str());
      argv.push_back(nullptr);
      execv(argv[0], const_cast<char**>(argv.data()));
      _exit(127);
    }
  }
  ~Game() {
    if (pid_ > 0 && !ended_) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
    // The screenshots and the trace of a failed test stay to be looked at.
    if (::testing::Test::HasFailure())
      std::printf("The game's folder is kept: %s\n", dir_.c_str());
    else
      shell_test::RemoveFolder(dir_);
  }
  bool started() const { return pid_ > 0 && !dir_.empty(); }
  const std::string& dir() const { return dir_; }
  // Sends the running game a signal, as a terminal or kill would.
  void Signal(int number) const {
    if (pid_ > 0 && !ended_) kill(pid_, number);
  }

  // The id of the window titled exactly "Quibbletronix", once it shows;
  // empty after half a minute without it (a loaded machine under the
  // sanitizers is slow to start a game).
  std::string FindWindow() const {
    std::string out;
    for (int i = 0; i < 300; i++, Wait(100)) {
      if (display_.Run("xdotool search --name '^Quibbletronix$'", &out) == 0 && !out.empty())
        return out.substr(0, out.find('\n'));
    }
    return "";
  }
  // The game's window once it shows, given the focus as a window manager
  // gives it when it maps a window; empty, and the test failed, when the
  // game did not start, its window did not show or took no focus.
  std::string FocusedWindow() const {
    if (!started()) {
      ADD_FAILURE() << "the game did not start";
      return "";
    }
    const std::string window = FindWindow();
    if (window.empty()) {
      ADD_FAILURE() << "no window titled \"Quibbletronix\"\n" << Errors();
      return "";
    }
    if (display_.Protocol("focus " + window) != 0) {
      ADD_FAILURE() << "the focus could not be given to the window " << window;
      return "";
    }
    return window;
  }
  // Waits up to twenty seconds for the game to end: its exit code, or -1
  // (killed then) when it does not end or ends by a signal.
  int WaitForExit() {
    int status = 0;
    for (int i = 0; i < 200; i++, Wait(100)) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        ended_ = true;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
      }
    }
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    ended_ = true;
    return -1;
  }
  std::vector<shell_test::TraceRow> Trace() const {
    bool header = false;
    return shell_test::ParseTrace(shell_test::ReadFile(dir_ + "/trace.tsv"), header);
  }
  std::string Output() const { return shell_test::ReadFile(dir_ + "/out.txt"); }
  std::string Errors() const { return shell_test::ReadFile(dir_ + "/err.txt"); }

 private:
  const Display& display_;
  std::string dir_;
  pid_t pid_ = -1;
  bool ended_ = false;
};

}  // namespace xvfb_test

// A test that drives the display is skipped on a machine without the tools
// (tools/setup installs them), or without a display where it cannot start.
#define SKIP_WITHOUT_TOOLS()                                                      \
  do {                                                                            \
    std::string missing = xvfb_test::MissingTools();                              \
    if (!missing.empty()) GTEST_SKIP() << "needs" << missing << " (tools/setup)"; \
  } while (0)

#define SKIP_WITHOUT_DISPLAY(display)                                             \
  do {                                                                            \
    SKIP_WITHOUT_TOOLS();                                                         \
    if ((display).name().empty()) GTEST_SKIP() << "Xvfb could not start";         \
  } while (0)
