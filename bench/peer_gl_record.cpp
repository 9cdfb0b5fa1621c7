// The headless game run in-process, and its board calls cut into frames.
#include "bench/peer_gl_record.h"

#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/host.h"
#include "host/window_api.h"
#include "shell/3dstart.h"
#include "shell/finish.h"
#include "shell/options.h"

// Takes the first match only. The value is copied into the string before the shift overwrites its
// slot, and a name that comes last, with no value after it, stays in argv and counts as not found.
bool TakeBenchOption(int& argc, char** argv, const char* name, std::string& value) {
  for (int i = 1; i + 1 < argc; i++)
    if (std::strcmp(argv[i], name) == 0) {
      value = argv[i + 1];
      // The shift also moves the null that ends argv. With argc 5 and the name at 1, slots 3, 4
      // and 5 go to 1, 2 and 3, and argc becomes 3.
      for (int j = i; j + 2 <= argc; j++) argv[j] = argv[j + 2];
      argc -= 2;
      return true;
    }
  return false;
}

long TakeBenchNumber(int& argc, char** argv, const char* name, long fallback, long min, long max) {
  std::string text;
  if (!TakeBenchOption(argc, argv, name, text)) return fallback;
  char* end = nullptr;
  long v = std::strtol(text.c_str(), &end, 10);
  // An empty text needs its own test, since strtol leaves end on the terminating zero there too. A
  // tail as in "12x" leaves end on the x.
  if (text.empty() || *end || v < min || v > max) {
    std::fprintf(stderr, "%s: %s wants a number from %ld to %ld\n", argv[0], name, min, max);
    std::exit(2);
  }
  return v;
}

std::string WriteAutoPlayScript(void) {
  char path[] = "/tmp/qtx-autoplay-XXXXXX";
  int fd = mkstemp(path);
  if (fd < 0) return "";
  const char script[] =
      "# leave the pause, then let the paddle follow the ball\n"
      "0 key down P\n"
      "1 key up P\n"
      "2 key down C\n"
      "3 key up C\n";
  // The size less one keeps the string's terminating zero out of the file.
  bool ok = write(fd, script, sizeof script - 1) == (ssize_t)(sizeof script - 1);
  close(fd);
  return ok ? path : "";
}

std::vector<std::string> AutoPlayOptions(const std::string& script, unsigned seed) {
  return {"--seed", std::to_string(seed), "--frame-ms", "16", "--input", script};
}

int RunHeadlessGame(long frames, const std::vector<std::string>& extra_options) {
  std::vector<std::string> args = {"quibbletronix", "--headless", "--no-config", "--frames",
                                   std::to_string(frames)};
  args.insert(args.end(), extra_options.begin(), extra_options.end());
  std::vector<char*> argv;
  // These pointers reach into the strings of args, so args must not change from here on.
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  int code = ParseOptions((int)args.size(), argv.data());
  // A negative code means the run goes on; zero or more is already the exit code.
  if (code >= 0) return code;
  std::string error;
  if (!PlatformStart(error)) {
    std::fprintf(stderr, "game: %s\n", error.c_str());
    return 1;
  }
  // The console lines go to standard output; the benchmark's table goes
  // there too, so they are put aside while the game runs.
  std::fflush(stdout);
  int saved = dup(STDOUT_FILENO);
  FILE* sink = std::fopen("/dev/null", "w");
  if (sink) dup2(fileno(sink), STDOUT_FILENO);
  code = FinishRun(WinMain(nullptr, nullptr, nullptr, SW_SHOWNORMAL));
  // Flushed while the output still points at the sink; otherwise buffered game lines would come
  // out after the switch back.
  std::fflush(stdout);
  if (saved >= 0) dup2(saved, STDOUT_FILENO), close(saved);
  if (sink) std::fclose(sink);
  return code;
}

namespace {

using Clock = std::chrono::steady_clock;
std::vector<Clock::time_point> s_frameEnds;

void NoteFrameEnd(void) {
  // Stays within the reserved room, so that no reallocation falls into a timed frame. Without a
  // reserve nothing is noted.
  if (s_frameEnds.size() < s_frameEnds.capacity()) s_frameEnds.push_back(Clock::now());
}

}  // namespace

// The game runs in a child process, so that each run starts afresh (the
// game's records are global) and leaves this process's board as it was.
std::vector<double> TimeGameFrames(long frames, const std::vector<std::string>& options) {
  int fds[2];
  if (pipe(fds) != 0) return {};
  pid_t child = fork();
  if (child < 0) {
    close(fds[0]);
    close(fds[1]);
    return {};
  }
  if (child == 0) {
    close(fds[0]);
    s_frameEnds.reserve((size_t)frames + 16);
    FrameEndHook = NoteFrameEnd;
    int code = RunHeadlessGame(frames, options);
    std::vector<double> lengths;
    // The first frame end only starts the clock: n ends give n - 1 lengths.
    for (size_t i = 1; i < s_frameEnds.size(); i++)
      lengths.push_back(std::chrono::duration<double>(s_frameEnds[i] - s_frameEnds[i - 1]).count());
    size_t bytes = lengths.size() * sizeof(double);
    bool ok = code == 0 && write(fds[1], lengths.data(), bytes) == (ssize_t)bytes;
    // _exit skips the exit handlers and the stdio buffers inherited from the parent, which would
    // otherwise run or print twice.
    _exit(ok ? 0 : 1);
  }
  // While the parent held this end open, the read loop would never see the end of the data.
  close(fds[1]);
  std::vector<char> bytes;
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) bytes.insert(bytes.end(), buf, buf + n);
  close(fds[0]);
  std::vector<double> lengths(bytes.size() / sizeof(double));
  std::memcpy(lengths.data(), bytes.data(), lengths.size() * sizeof(double));
  int status = 0;
  // Waited for only after the pipe is drained: a child with more lengths than the pipe holds
  // blocks in write until they are read.
  waitpid(child, &status, 0);
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return {};
  return lengths;
}

bool RecordAutoPlayGame(long frames, long skip, long keep_every, unsigned seed,
                        RecordedGame& out, std::string& error) {
  std::string script = WriteAutoPlayScript();
  if (script.empty()) {
    error = "cannot write the input script";
    return false;
  }
  std::vector<BoardCall> calls;
  BoardSetRecorder(&calls);
  int code = RunHeadlessGame(frames, AutoPlayOptions(script, seed));
  // The recorder points at a local vector, so it is taken off before any return.
  BoardSetRecorder(nullptr);
  unlink(script.c_str());
  if (code != 0) {
    error = "the game ended with code " + std::to_string(code);
    return false;
  }
  // A frame starts at the idle wait at its top; what comes before the
  // first one is the set-up.
  out = RecordedGame{};
  // -1 stands for the set-up, before any idle wait.
  long frame = -1;
  std::vector<BoardCall> current;
  auto finish = [&]() {
    // With skip 60 and keep_every 10, frames 60, 70, 80 and so on are kept, counted from 0.
    if (frame >= skip && (frame - skip) % keep_every == 0) out.frames.push_back(std::move(current));
    // Empties a dropped frame, and gives a moved-from vector a known state again.
    current.clear();
  };
  for (BoardCall& c : calls) {
    if (c.kind() == BoardCall::kGlideShutdown) break;
    if (c.kind() == BoardCall::kSstIdle) {
      // Closes the old frame before the count goes up, as finish tests the old number; the idle
      // call then opens the new frame.
      if (frame >= 0) finish();
      frame++;
    }
    (frame < 0 ? out.setup : current).push_back(std::move(c));
  }
  // No idle wait follows the last frame, so it is closed here.
  if (frame >= 0) finish();
  if (out.frames.empty()) {
    error = "the game drew no frame to keep";
    return false;
  }
  return true;
}
