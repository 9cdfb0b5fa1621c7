// Fuzz target of the scripted-input and demo reader and of the whole game
// behind it. Each input is a script or demo file, given to the real
// program's start-up as --input: the game's own reader reads it and, when
// it is accepted, the game plays it headless through the real frame loop,
// on a 16 ms virtual clock (or the demo's own readings), until the window
// closes after kFrames frames; so whatever the reader lets through meets
// everything behind it.
//
// With --roundtrip (libFuzzer passes on flags that start with "--"), each
// run that plays records a demo too, which must then be accepted and
// replay to the same trace, byte for byte, without a warning.
//
// An execution is kept cheap without leaving anything out: the window
// starts at the smallest --size, the board follows the window's size but
// draws at most 160 by 120 pixels (a window a `size` line makes larger
// draws at a whole fraction of it: the same paths, fewer pixels), and a
// script is closed once each of its events has had its frame and a
// second more has passed, rather than at kFrames (a later line plays
// longer).
//
// Each game runs in a child process: the game keeps its state in globals
// and ends its process on the quit key, as it always did. The child's
// coverage counters are handed back through shared memory, so that the
// fuzzer sees what the game did. A child that dies, an exit code other
// than the game's 0 (played) or 2 (refused), or a round trip that differs
// aborts the fuzzer, which keeps the input as a finding.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "events/grammar.h"
#include "host/host.h"
#include "host/window_api.h"
#include "shell/3dstart.h"
#include "shell/finish.h"
#include "shell/options.h"
#include "tests/fuzz/coverage_counters.h"
#include "tests/read_file.h"

// exit() itself and the display's size (DisplayDrawSize, by its linker
// name); the program is linked with --wrap for both (CMakeLists.txt).
extern "C" [[noreturn]] void __real_exit(int code);
extern "C" bool __real__Z15DisplayDrawSizeRiS_(int& width, int& height);

namespace {
constexpr long kFrames = 200;  // the window is closed after this pass at the latest
// ... or this many passes after a script's last event was due, and one
// more for each of its events (one message is taken a frame).
constexpr long kFramesAfterTheLastEvent = 60;
constexpr int kDrawnWidth = 160, kDrawnHeight = 120;  // the most the board draws
// One message is taken a frame: a file of many lines in one frame plays
// past kFrames. A child is stopped at this many, and not round-tripped.
constexpr long kMostFrames = 400;
constexpr int kCutShort = 3;  // the exit code of a child stopped so

bool g_roundTrip = false;
bool g_inGame = false;   // in a child that plays
std::string g_dir;       // a scratch folder for the traces and demos
std::string g_input;     // the name of the input, a file in memory
int g_inputFd = -1;
int g_errFd = -1;        // the child's standard error, a file in memory
uint8_t* g_counters = nullptr;    // the fuzzer's
uint8_t* g_handedBack = nullptr;  // a child's, shared with it
size_t g_counterCount = 0;
long g_framesPlayed = 0;

[[noreturn]] void Fail(const std::string& why) {
  std::fprintf(stderr, "demo_fuzz: %s\n", why.c_str());
  std::abort();
}

int MemoryFile(const char* name) {
  int fd = memfd_create(name, 0);
  if (fd < 0) Fail(std::string("no file in memory for ") + name);
  return fd;
}

void WriteAll(int fd, const uint8_t* data, size_t size) {
  if (ftruncate(fd, 0) != 0) Fail("cannot empty a file in memory");
  for (size_t done = 0; done < size;) {
    ssize_t n = pwrite(fd, data + done, size - done, static_cast<off_t>(done));
    if (n <= 0) Fail("cannot write a file in memory");
    done += static_cast<size_t>(n);
  }
}

std::string ReadAll(int fd) {
  std::string text;
  char buffer[4096];
  for (off_t at = 0;;) {
    ssize_t n = pread(fd, buffer, sizeof buffer, at);
    if (n <= 0) return text;
    text.append(buffer, static_cast<size_t>(n));
    at += n;
  }
}

void HandBackCoverage(void) {
  if (g_counterCount) std::memcpy(g_handedBack, g_counters, g_counterCount);
}

// The end of a child: its coverage handed back, nothing else run (the
// fuzzer's own exit handler would take an exit of the game for a fault).
[[noreturn]] void EndGame(int code) {
  std::fflush(nullptr);
  HandBackCoverage();
  _exit(code);
}

void CountFrame(void) {
  if (++g_framesPlayed >= kMostFrames) EndGame(kCutShort);
}

// In the child: the program's main, with these options.
[[noreturn]] void RunGame(std::vector<std::string> args) {
  g_inGame = true;
  // A game that hangs is the fuzzer's finding (-timeout): it ends with it.
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  int null_fd = open("/dev/null", O_WRONLY);
  if (null_fd < 0 || dup2(null_fd, STDOUT_FILENO) < 0 || dup2(g_errFd, STDERR_FILENO) < 0) {
    _exit(100);
  }
  FrameEndHook = CountFrame;
  std::vector<char*> argv;
  for (std::string& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);
  int code = ParseOptions(static_cast<int>(args.size()), argv.data());
  if (code < 0) {
    std::string error;
    code = PlatformStart(error) ? FinishRun(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL)) : 101;
  }
  EndGame(code);
}

struct Run {
  int code;
  std::string err;  // what it wrote on standard error
};

// The pass after which a script has played each of its events, read by
// the game's own reader: the last event's frame, one more a message and a
// margin; kFrames for a file the reader refuses (it plays nothing then).
long FramesToPlay(const std::string& text) {
  bool last_unended = false;
  long last = 0, events = 0;
  for (const std::string& line : SplitScriptLines(text, last_unended)) {
    ScriptLine read;
    std::string why;
    if (!ParseScriptLine(line, read, why)) return kFrames;
    if (read.blank) continue;
    last = std::max(last, std::min(read.event.frame, kFrames));
    events++;
  }
  return std::min(kFrames, last + events + kFramesAfterTheLastEvent);
}

// One game in a child process, its coverage taken back.
Run Play(const std::vector<std::string>& options) {
  // The player's own settings file is neither read nor written.
  std::vector<std::string> args = {"quibbletronix", "--headless", "--no-config", "--data",
                                   QTX_FUZZ_DATA_DIR, "--size",
                                   std::to_string(kDrawnWidth) + "x" + std::to_string(kDrawnHeight)};
  args.insert(args.end(), options.begin(), options.end());
  if (ftruncate(g_errFd, 0) != 0 || lseek(g_errFd, 0, SEEK_SET) != 0) {
    Fail("cannot empty a file in memory");
  }
  std::memset(g_handedBack, 0, g_counterCount);
  std::fflush(nullptr);
  pid_t child = fork();
  if (child < 0) Fail("cannot fork");
  if (child == 0) RunGame(args);
  int status = 0;
  // The fuzzer's timer of -timeout interrupts the wait every second.
  pid_t waited;
  do waited = waitpid(child, &status, 0);
  while (waited < 0 && errno == EINTR);
  if (waited != child) Fail("cannot wait for the game");
  for (size_t i = 0; i < g_counterCount; i++) {
    if (g_handedBack[i] > g_counters[i]) g_counters[i] = g_handedBack[i];
  }
  Run run = {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadAll(g_errFd)};
  // A sanitizer's report ends the child with another code (the text
  // cannot tell: the game echoes the input's words).
  if (run.code != 0 && run.code != 2 && run.code != kCutShort) {
    std::fputs(run.err.c_str(), stderr);
    if (WIFSIGNALED(status)) Fail("the game died of signal " + std::to_string(WTERMSIG(status)));
    Fail("the game ended with code " + std::to_string(run.code));
  }
  return run;
}
void RemoveScratch(void) {
  std::error_code ignored;
  std::filesystem::remove_all(g_dir, ignored);
}
}  // namespace

// The board draws at the window's size, made smaller by the least whole
// factor that brings it within kDrawnWidth by kDrawnHeight.
extern "C" bool __wrap__Z15DisplayDrawSizeRiS_(int& width, int& height) {
  if (!__real__Z15DisplayDrawSizeRiS_(width, height)) return false;
  int factor = std::max({1, (width + kDrawnWidth - 1) / kDrawnWidth,
                         (height + kDrawnHeight - 1) / kDrawnHeight});
  width = std::max(1, width / factor);
  height = std::max(1, height / factor);
  return true;
}

// The quit key ends the game's process through exit(), as it always did.
extern "C" [[noreturn]] void __wrap_exit(int code) {
  if (g_inGame) EndGame(code);
  __real_exit(code);
}

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  // A child forked while another thread holds the allocator's lock waits
  // for ever: the fuzzer's thread that watches the memory in use is not
  // started (the fuzzer reads its flags after this).
  static std::vector<char*> args(*argv, *argv + *argc);
  bool rss_limit_given = false;
  for (int i = 1; i < *argc; i++) {
    if (std::strcmp((*argv)[i], "--roundtrip") == 0) g_roundTrip = true;
    if (std::strncmp((*argv)[i], "-rss_limit_mb=", 14) == 0) rss_limit_given = true;
  }
  static char no_rss_thread[] = "-rss_limit_mb=0";
  if (!rss_limit_given) args.insert(args.begin() + 1, no_rss_thread);
  args.push_back(nullptr);
  *argc = static_cast<int>(args.size()) - 1;
  *argv = args.data();
  char dir[] = "/tmp/demo_fuzz_XXXXXX";
  if (!mkdtemp(dir)) Fail("no scratch folder");
  g_dir = dir;
  std::atexit(RemoveScratch);
  g_inputFd = MemoryFile("demo_fuzz_input");
  g_input = "/proc/self/fd/" + std::to_string(g_inputFd);
  g_errFd = MemoryFile("demo_fuzz_stderr");
  g_counters = CoverageCounters(g_counterCount);
  if (g_counterCount == 0) Fail("no coverage counters to hand back");
  void* shared = mmap(nullptr, g_counterCount, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS,
                      -1, 0);
  if (shared == MAP_FAILED) Fail("no shared memory for the coverage");
  g_handedBack = static_cast<uint8_t*>(shared);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  WriteAll(g_inputFd, data, size);
  const std::string text(reinterpret_cast<const char*>(data), size);
  const std::string played = g_dir + "/played.tsv", demo = g_dir + "/demo.txt",
                    replayed = g_dir + "/replayed.tsv";
  std::vector<std::string> options = {"--input", g_input, "--frames",
                                      std::to_string(FramesToPlay(text)),
                                      "--frame-ms", "16", "--trace", played};
  // A fixed seed, unless the input may have its own (a --seed that
  // differs from a demo's is refused).
  if (text.find("seed") == std::string::npos) options.insert(options.end(), {"--seed", "1"});
  if (g_roundTrip) options.insert(options.end(), {"--record", demo});
  Run first = Play(options);
  if (!g_roundTrip || first.code != 0) return 0;

  // What the writer wrote, the reader reads, and it replays the run. The
  // demo holds the run's end (a --frames again would close the window a
  // second time, a frame later).
  Run again = Play({"--input", demo, "--trace", replayed});
  if (again.code != 0 || !again.err.empty()) {
    std::fputs(again.err.c_str(), stderr);
    Fail("the demo written of the run is refused or replays with a warning (code " +
         std::to_string(again.code) + "); kept in " + demo);
  }
  if (ReadFile(played) != ReadFile(replayed)) {
    Fail("the demo written of the run replays to another trace: " + played + ", " + replayed);
  }
  return 0;
}
