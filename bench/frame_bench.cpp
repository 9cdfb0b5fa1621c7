// The whole frame of the game and its start-up, measured on the real
// program:
// - Frame: the game's own loop, headless, in a child process of this one
//   (an auto-play game from a fixed seed on a virtual 16 ms clock); every
//   pass of the loop is timed from the end of one frame to the end of the
//   next, so it holds the message pump, the controls, the ball and
//   collision steps, the camera, the drawing, the text and the swap.
// - Start-up: the real program started from exec, headless, to its exit
//   after the first frame was shown (an upper bound of exec to first
//   frame), and the peak memory of a 10,000-frame run.
//
//   frame_bench [--frames N] [--threads N] [--game PATH] [benchmark flags]
//
// After Google Benchmark's table it prints its figures as "RESULT" lines
// (name, tab, value) for bench/run.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "bench/peer_gl_record.h"

extern char** environ;

namespace {

long g_frames = 5000;
std::string g_game = QTX_BINARY;
std::string g_script;
std::vector<std::string> g_results;  // RESULT lines, printed after the table

// ---- Frame ----

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  size_t i = (size_t)std::min<double>((double)v.size() - 1, p * (double)(v.size() - 1) + 0.5);
  return v[i];
}

void AddResult(const std::string& name, const char* format, double a, double b = 0, double c = 0) {
  char text[96];
  std::snprintf(text, sizeof text, format, a, b, c);
  g_results.push_back("RESULT\t" + name + "\t" + text);
}

// One game of g_frames passes; the first 60 (a second of play: first
// touches of every buffer and the start of the game) are left out.
void BM_Frame(benchmark::State& state) {
  int scale = (int)state.range(0), threads = (int)state.range(1);
  bool redraw_all = state.range(2) != 0;
  for (auto _ : state) {
    std::vector<std::string> options = AutoPlayOptions(g_script);
    options.insert(options.end(),
                   {"--scale", std::to_string(scale), "--threads", std::to_string(threads)});
    if (redraw_all) options.push_back("--redraw-all");
    std::vector<double> lengths = TimeGameFrames(g_frames, options);
    if (lengths.size() <= 120) {
      state.SkipWithError("the game did not run");
      return;
    }
    lengths.erase(lengths.begin(), lengths.begin() + 60);
    double total = 0;
    for (double l : lengths) total += l;
    double median = Percentile(lengths, 0.5), p99 = Percentile(lengths, 0.99);
    state.SetIterationTime(total / (double)lengths.size());
    state.counters["median_ms"] = median * 1e3;
    state.counters["p99_ms"] = p99 * 1e3;
    state.counters["fps"] = (double)lengths.size() / total;
    state.counters["frames"] = (double)lengths.size();
    std::string config = "scale " + std::to_string(scale) + ", " + std::to_string(threads) +
                         (threads > 1 ? " threads" : " thread") +
                         (redraw_all ? ", every cell drawn" : "");
    AddResult("frame, " + config + ": median / 99th percentile", "%.3f / %.3f ms, %.0f fps",
              median * 1e3, p99 * 1e3, (double)lengths.size() / total);
  }
}

// ---- Start-up and memory ----

using Clock = std::chrono::steady_clock;

// Starts the real program with the options and waits for it: wall time
// from the spawn to its exit, and its peak resident memory in kB.
bool RunGameProcess(const std::vector<std::string>& options, double& seconds, long& max_rss_kb) {
  // The figures are those of the game as it comes: no player's settings.
  std::vector<std::string> args = {g_game, "--headless", "--no-config"};
  args.insert(args.end(), options.begin(), options.end());
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  auto start = Clock::now();
  pid_t pid;
  int rc = posix_spawn(&pid, g_game.c_str(), &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) return false;
  int status = 0;
  struct rusage usage;
  if (wait4(pid, &status, 0, &usage) != pid) return false;
  seconds = std::chrono::duration<double>(Clock::now() - start).count();
  max_rss_kb = usage.ru_maxrss;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

void BM_StartUp(benchmark::State& state) {
  std::vector<double> times;
  for (auto _ : state) {
    double seconds;
    long rss;
    if (!RunGameProcess({"--frames", "1"}, seconds, rss)) {
      state.SkipWithError("the game did not run");
      return;
    }
    state.SetIterationTime(seconds);
    times.push_back(seconds);
  }
  double median = Percentile(times, 0.5);
  state.counters["median_ms"] = median * 1e3;
  AddResult("start-up: exec to exit after the first frame (median)", "%.1f ms", median * 1e3);
}

void BM_PeakMemory(benchmark::State& state) {
  for (auto _ : state) {
    double seconds;
    long rss;
    std::vector<std::string> options = AutoPlayOptions(g_script);
    options.insert(options.begin(), {"--frames", "10000"});
    if (!RunGameProcess(options, seconds, rss)) {
      state.SkipWithError("the game did not run");
      return;
    }
    state.SetIterationTime(seconds);
    state.counters["max_rss_MB"] = rss / 1024.0;
    AddResult("peak memory (max RSS) of a 10,000-frame run", "%.1f MB", rss / 1024.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  long cores = std::max(1u, std::thread::hardware_concurrency());
  long threads = TakeBenchNumber(argc, argv, "--threads", cores, 1, 256);
  g_frames = TakeBenchNumber(argc, argv, "--frames", 5000, 200, 1000000);
  TakeBenchOption(argc, argv, "--game", g_game);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  g_script = WriteAutoPlayScript();
  if (g_script.empty()) {
    std::fprintf(stderr, "frame_bench: cannot write the input script\n");
    return 1;
  }

  // Also once with every cell of every frame drawn (--redraw-all): the cost
  // of drawing the whole picture, as when the camera moves.
  auto frame = [](long scale, long t, long redraw_all = 0) {
    benchmark::RegisterBenchmark("frame", BM_Frame)
        ->Args({scale, t, redraw_all})
        ->ArgNames({"scale", "threads", "redraw_all"})
        ->UseManualTime()
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  };
  frame(1, 1);
  frame(1, 1, 1);
  if (threads > 1) frame(1, threads);
  frame(4, 1);
  if (threads > 1) frame(4, threads);
  benchmark::RegisterBenchmark("start-up", BM_StartUp)
      ->UseManualTime()
      ->Iterations(21)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("peak memory", BM_PeakMemory)
      ->UseManualTime()
      ->Iterations(1)
      ->Unit(benchmark::kMillisecond);
  benchmark::RunSpecifiedBenchmarks();
  for (const std::string& line : g_results) std::printf("%s\n", line.c_str());
  unlink(g_script.c_str());
  benchmark::Shutdown();
  return 0;
}
