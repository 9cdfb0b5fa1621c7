// Our board against the renderer an OpenGL port would get on a machine
// without a graphics card (Mesa's llvmpipe): the same recorded frames of an
// auto-play game drawn by both at scale 1, 2 and 4, on one thread and on
// every core, and the two pictures of every frame compared pixel by pixel.
// Also the game's whole frame (its own loop, headless, every cell drawn,
// one thread) at scale 1 and 4 beside llvmpipe drawing that game's calls.
//
//   peer_gl_bench [--threads N] [--frames N] [--pictures DIR] [benchmark flags]
//
// --threads: the "all cores" thread count (default: the machine's cores);
// --frames: passes of the recorded game; --pictures: write ours, llvmpipe's
// and their difference as PNGs there. After Google Benchmark's table it
// prints its figures as "RESULT" lines (name, tab, value) for bench/run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <thread>

#include "bench/peer_gl.h"
#include "bench/peer_gl_record.h"
#include "board/board.h"
#include "board/glide.h"
#include "host/png_write.h"

namespace {

RecordedGame g_game;
long g_passes = 1200;  // of the recorded game, and of the game timed whole
std::string g_script;  // the auto-play game's input
float g_maxOow = 1.0f;
std::map<std::string, double> g_frameMs;  // FigureKey -> wall time of a frame, ms

// A few frames drawn before the clock starts: llvmpipe compiles its shader
// variants on first use, and both renderers touch their buffers once.
void WarmUp(void (*replay)(const std::vector<BoardCall>&)) {
  for (size_t i = 0; i < std::min<size_t>(5, g_game.frames.size()); i++) replay(g_game.frames[i]);
}

void OpenOurBoard(int scale, int threads) {
  // Not what the recorded game's options left (it follows its window).
  g_boardConfig = BoardConfig{};
  g_boardConfig.scale = scale;
  g_boardConfig.threads = threads;
  // Every band of every frame is drawn, as llvmpipe draws them.
  g_boardConfig.keepUnchangedBands = false;
  grGlideInit();
  GrHwConfiguration hw;
  grSstQueryHardware(&hw);
  grSstSelect(0);
  grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
               GR_ORIGIN_LOWER_LEFT, 2, 1);
  BoardReplay(g_game.setup);
  WarmUp(BoardReplay);
}

bool OpenPeer(int scale, int threads) {
  std::string error;
  if (!OpenPeerGl(scale, threads, g_maxOow, error)) {
    std::fprintf(stderr, "peer_gl_bench: %s\n", error.c_str());
    return false;
  }
  ReplayPeerGl(g_game.setup);
  WarmUp(ReplayPeerGl);
  return true;
}

std::string FigureKey(const char* renderer, long scale, long threads) {
  return std::string(renderer) + "/" + std::to_string(scale) + "/" + std::to_string(threads);
}

void SetFrameCounters(benchmark::State& state, const char* renderer, double seconds) {
  long scale = (long)state.range(0), threads = (long)state.range(1);
  double frames = (double)state.iterations();
  state.counters["fps"] = frames / seconds;
  state.counters["px/s"] = frames * 640.0 * 480.0 * scale * scale / seconds;
  g_frameMs[FigureKey(renderer, scale, threads)] = seconds * 1000.0 / frames;
}

// Each iteration draws the next recorded frame, from the idle wait at its
// top to the clear after its swap.
void BM_Board(benchmark::State& state) {
  int scale = (int)state.range(0), threads = (int)state.range(1);
  OpenOurBoard(scale, threads);
  size_t i = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) BoardReplay(g_game.frames[i++ % g_game.frames.size()]);
  BoardFinish();
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  grGlideShutdown();
  SetFrameCounters(state, "board", took.count());
}

void BM_Llvmpipe(benchmark::State& state) {
  int scale = (int)state.range(0), threads = (int)state.range(1);
  if (!OpenPeer(scale, threads)) {
    state.SkipWithError("no llvmpipe");
    return;
  }
  size_t i = 0;
  auto start = std::chrono::steady_clock::now();
  for (auto _ : state) ReplayPeerGl(g_game.frames[i++ % g_game.frames.size()]);
  std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
  ClosePeerGl();
  SetFrameCounters(state, "llvmpipe", took.count());
}

// The game itself, the game recorded plays again (the same seed, input and
// clock), every cell of every frame drawn and on one thread as llvmpipe's
// replay of it: the mean of its passes, the first 60 left out as the
// recording leaves them out. Run before the recording, while the game's
// records in this process are as the program starts with them.
bool TimeWholeGameFrame(long scale) {
  std::vector<std::string> options = AutoPlayOptions(g_script);
  options.insert(options.end(), {"--scale", std::to_string(scale), "--threads", "1", "--redraw-all"});
  std::vector<double> lengths = TimeGameFrames(g_passes, options);
  if (lengths.size() <= 120) return false;
  double total = 0;
  for (size_t i = 60; i < lengths.size(); i++) total += lengths[i];
  g_frameMs[FigureKey("game", scale, 1)] = total * 1000.0 / (double)(lengths.size() - 60);
  return true;
}

struct Agreement {
  double share = 0;  // pixels within 4 of each other in every channel
  std::vector<size_t> apart;  // where the pixels are further apart
  int maxDiff = 0;
};

// Marks each pixel by how far the two pictures are apart: black where they
// agree within 4, grey to white for larger differences, on a faint copy of
// our picture so that the place can be told.
Agreement ComparePictures(const std::vector<uint32_t>& ours, const std::vector<uint32_t>& peer,
                          std::vector<uint32_t>& diff) {
  Agreement a;
  size_t agree = 0;
  diff.assign(ours.size(), 0);
  for (size_t i = 0; i < ours.size(); i++) {
    int d = 0;
    for (int shift = 0; shift < 24; shift += 8)
      d = std::max(d, std::abs((int)((ours[i] >> shift) & 255) - (int)((peer[i] >> shift) & 255)));
    a.maxDiff = std::max(a.maxDiff, d);
    if (d <= 4) {
      agree++;
      diff[i] = (ours[i] >> 3) & 0x1F1F1F;
    } else {
      a.apart.push_back(i);
      uint32_t v = (uint32_t)std::min(255, 64 + d * 3);
      diff[i] = (v << 16) | (v / 4 << 8) | (v / 4);
    }
  }
  a.share = ours.empty() ? 0.0 : (double)agree / (double)ours.size();
  return a;
}

// Draws every recorded frame with both renderers and compares each pair
// of pictures; the worst frame's pictures are written when asked for.
bool CompareFrames(int scale, const std::string& pictures, double& share, Agreement& worst) {
  OpenOurBoard(scale, 1);
  if (!OpenPeer(scale, 1)) {
    grGlideShutdown();
    return false;
  }
  KeepPeerGlFrames(true);
  std::vector<uint32_t> ours, peer, diff, worstOurs, worstPeer, worstDiff;
  int w = 0, h = 0, pw = 0, ph = 0;
  size_t agree = 0, total = 0;
  worst = Agreement{};
  worst.share = 2.0;
  for (const auto& frame : g_game.frames) {
    BoardReplay(frame);
    ReplayPeerGl(frame);
    if (!BoardReadFront(ours, w, h) || !ReadPeerGlFrame(peer, pw, ph) || w != pw || h != ph) {
      std::fprintf(stderr, "peer_gl_bench: no picture to compare at scale %d\n", scale);
      break;
    }
    Agreement a = ComparePictures(ours, peer, diff);
    agree += ours.size() - a.apart.size();
    total += ours.size();
    if (a.share < worst.share) {
      worst = a;
      worstOurs = ours, worstPeer = peer, worstDiff = diff;
    }
  }
  ClosePeerGl();
  grGlideShutdown();
  if (total == 0) return false;
  share = (double)agree / (double)total;
  if (!pictures.empty()) {
    std::string error, base = pictures + "/scale" + std::to_string(scale) + "-";
    bool ok = WritePng(base + "board.png", worstOurs.data(), w, h, error) &&
              WritePng(base + "llvmpipe.png", worstPeer.data(), w, h, error) &&
              WritePng(base + "difference.png", worstDiff.data(), w, h, error);
    if (!ok) std::fprintf(stderr, "peer_gl_bench: %s\n", error.c_str());
    // Every pixel further apart than 4, for a closer look.
    if (FILE* f = std::fopen((base + "differences.txt").c_str(), "w")) {
      std::fprintf(f, "# x y (from the top left) board llvmpipe\n");
      for (size_t i : worst.apart)
        std::fprintf(f, "%zu %zu %06x %06x\n", i % w, i / w, worstOurs[i], worstPeer[i]);
      std::fclose(f);
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  long cores = std::max(1u, std::thread::hardware_concurrency());
  long threads = TakeBenchNumber(argc, argv, "--threads", cores, 1, 256);
  g_passes = TakeBenchNumber(argc, argv, "--frames", 1200, 200, 100000);
  std::string pictures;
  TakeBenchOption(argc, argv, "--pictures", pictures);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;

  std::string error;
  g_script = WriteAutoPlayScript();
  if (g_script.empty()) {
    std::fprintf(stderr, "peer_gl_bench: cannot write the input script\n");
    return 1;
  }
  for (long s : {1, 4})
    if (!TimeWholeGameFrame(s)) {
      std::fprintf(stderr, "peer_gl_bench: the game did not run at scale %ld\n", s);
      return 1;
    }
  // Twenty seconds of play at 60 frames a second; every tenth frame after
  // the first second is kept, so the set covers the field as it empties.
  if (!RecordAutoPlayGame(g_passes, 60, 10, 7, g_game, error)) {
    std::fprintf(stderr, "peer_gl_bench: %s\n", error.c_str());
    return 1;
  }
  for (const auto& f : g_game.frames) g_maxOow = std::max(g_maxOow, MaxOowOfCalls(f));
  size_t triangles = 0;
  for (const auto& f : g_game.frames)
    for (const BoardCall& c : f) triangles += c.kind() == BoardCall::kTriangle;
  std::printf("%zu recorded frames, %.0f triangles a frame; cores %ld, threads %ld\n",
              g_game.frames.size(), (double)triangles / g_game.frames.size(), cores, threads);

  std::vector<long> threadCounts = {1};
  if (threads > 1) threadCounts.push_back(threads);
  for (long t : threadCounts)
    for (long s : {1, 2, 4}) {
      benchmark::RegisterBenchmark("board", BM_Board)->Args({s, t})->ArgNames({"scale", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark("llvmpipe", BM_Llvmpipe)->Args({s, t})->ArgNames({"scale", "threads"})->UseRealTime()->Unit(benchmark::kMillisecond);
    }
  benchmark::RunSpecifiedBenchmarks();

  {
    std::string error;
    if (OpenPeerGl(1, 1, 1.0f, error)) std::printf("peer renderer: %s\n", PeerGlRenderer());
    ClosePeerGl();
  }
  for (long t : threadCounts)
    for (long s : {1, 2, 4}) {
      auto ours = g_frameMs.find(FigureKey("board", s, t));
      auto peer = g_frameMs.find(FigureKey("llvmpipe", s, t));
      if (ours == g_frameMs.end() || peer == g_frameMs.end()) continue;
      std::printf("RESULT\tscale %ld, %ld thread%s: board / llvmpipe a frame, lead\t"
                  "%.3f / %.3f ms, %.2fx\n",
                  s, t, t > 1 ? "s" : "", ours->second, peer->second, peer->second / ours->second);
    }
  // The game's whole frame (the world, the scene, the drawing, the swap)
  // against llvmpipe drawing only its board calls.
  for (long s : {1, 4}) {
    auto game = g_frameMs.find(FigureKey("game", s, 1));
    auto peer = g_frameMs.find(FigureKey("llvmpipe", s, 1));
    if (game == g_frameMs.end() || peer == g_frameMs.end()) continue;
    std::printf("RESULT\tscale %ld, 1 thread, every cell drawn: the game's frame / llvmpipe's "
                "drawing of it, lead\t%.3f / %.3f ms, %.2fx\n",
                s, game->second, peer->second, peer->second / game->second);
  }
  unlink(g_script.c_str());
  for (int s : {1, 2, 4}) {
    double share = 0;
    Agreement worst;
    if (!CompareFrames(s, pictures, share, worst)) continue;
    std::printf("RESULT\tscale %d: pixels within 4 of llvmpipe's, all / worst frame\t"
                "%.3f%% / %.3f%% (largest difference %d)\n",
                s, 100.0 * share, 100.0 * worst.share, worst.maxDiff);
  }
  benchmark::Shutdown();
  return 0;
}
