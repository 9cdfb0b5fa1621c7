// The board's speed on a frame of the game's kind: the game's own scene
// code (the room, 144 bricks and the paddle, the ball, the six guide lines,
// the score and the pause sign as text) is recorded once as board calls
// and replayed through the board at scale 1, 2 and 4, on one thread and on
// every core, and at the 4:3 frames of a 1080p and a 4K screen (1440x1080,
// 2880x2160) on one, two and every core, also with 2x2 samples and in
// 16-bit colour. Prints
// frames per second, shown pixels per second and drawn (shaded) pixels per
// second.
#include <benchmark/benchmark.h>

#include <cmath>
#include <thread>

#include "board/board.h"
#include "board/internal.h"
#include "host/host.h"
#include "render/ball_render.h"
#include "render/bricks_render.h"
#include "render/dots.h"
#include "render/glide_setup.h"
#include "render/text3d.h"
#include "render/view.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "shell/controls.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {

std::vector<BoardCall> g_setup, g_frame;
long g_fragments = 0;  // pixels the frame shades at scale 1
long g_texelFragments = 0;  // of which textured (the text)
long g_spans = 0;           // rows of triangles with pixels in them

// The text's pictures: a stand-in 128x128 glyph, opaque ring, clear rest.
void RecordSetup(void) {
  BoardSetRecorder(&g_setup);
  GrMipMapId_t id = guTexAllocateMemory(
      GR_TMU0, GR_MIPMAPLEVELMASK_BOTH, 128, 128, GR_TEXFMT_ARGB_1555, GR_MIPMAP_DISABLE,
      GR_LOD_128, GR_LOD_128, GR_ASPECT_1x1, GR_TEXTURECLAMP_WRAP, GR_TEXTURECLAMP_WRAP,
      GR_TEXTUREFILTER_BILINEAR, GR_TEXTUREFILTER_BILINEAR, 0.0f, FXFALSE);
  std::vector<uint16_t> glyph(128 * 128);
  for (int y = 0; y < 128; y++)
    for (int x = 0; x < 128; x++) {
      float r = std::hypot(x - 63.5f, y - 63.5f);
      glyph[y * 128 + x] = r > 30 && r < 50 ? 0x8000 | (31 << 10) | (31 << 5) : 0;
    }
  guTexDownloadMipMap(id, glyph.data(), nullptr);
  BoardSetRecorder(nullptr);
  for (int i = 0; i < 12; i++) MyChars[i] = id;
}

// One frame as the main loop draws it, from the camera's preset view 13.
void RecordFrame(void) {
  wWidth = 640, wHeight = 480, wHHeight = 240, wHWidth = 320;
  Pause = 0;
  InitBricks();
  InitBall();
  Ball.eye.x = 40, Ball.eye.y = -30, Ball.eye.z = -60;
  PlaceCameraPreset(13);
  RebuildViewIfNeeded();
  BoardSetRecorder(&g_frame);
  grBufferClear(0, 0, 0xFFFF);
  RenderBall();
  RenderBricks();
  RenderDots();
  Print3d("  1200", 0, 480 - 32, 1, 32, 32);
  Print3d("123.4 fps", 0, 480 - 64, 1, 32, 32);
  Print3d("P", 320 - 64, 240 - 64, 1, 128, 128);
  BoardFinish();
  BoardSetRecorder(nullptr);
}

// The pixels the frame's triangles cover, at scale 1.
long CountFragments(void) {
  long n = 0;
  BoardState state;
  bool textured = false;
  for (const BoardCall& c : g_frame) {
    if (c.kind() == BoardCall::kTexSource)
      textured = c.Get<BoardCall::TexSource>().mmid != GR_NULL_MIPMAP_HANDLE;
    if (c.kind() != BoardCall::kTriangle) continue;
    const BoardCall::Triangle& tri = c.Get<BoardCall::Triangle>();
    BoardTri t;
    if (!SetupBoardTri(tri.a, tri.b, tri.c, &state, false, 640, 480, t)) continue;
    for (int y = t.y0; y < t.y1; y++) {
      int xl, xr;
      SpanOfBoardRow(t, y, xl, xr);
      n += xr - xl;
      g_spans += xr > xl;
      if (textured) g_texelFragments += xr - xl;
    }
  }
  return n;
}

// Opens the board at scale times 640x480, or at width by height when set.
void OpenBoard(int scale, int threads, int width = 0, int height = 0, int samples = 1,
               bool color16 = false) {
  grGlideShutdown();
  g_boardConfig = BoardConfig{};
  g_boardConfig.scale = scale;
  g_boardConfig.threads = threads;
  g_boardConfig.samples = samples;
  g_boardConfig.color16 = color16;
  BoardSetDrawnSize(width, height);
  g_boardConfig.keepUnchangedBands = false;  // the same frame again: every band is drawn
  grGlideInit();
  grSstWinOpen(nullptr, GR_RESOLUTION_640x480, GR_REFRESH_60Hz, GR_COLORFORMAT_ARGB,
               GR_ORIGIN_LOWER_LEFT, 2, 1);
  SetRenderState();
  BoardReplay(g_setup);
}

// Replays the frame for as long as the benchmark runs, and shows each when
// `swap` (with samples, the swap takes their means); area: the shown pixels
// over 640x480's, samples: drawn points a shown pixel.
void ReplayFrames(benchmark::State& st, int threads, double area, int samples, bool swap) {
  for (auto _ : st) {
    BoardReplay(g_frame);  // clear and draw
    if (swap) grBufferSwap(0);
    BoardFinish();         // and wait for the threads
  }
  double frames = (double)st.iterations();
  st.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
  st.counters["shown_px/s"] =
      benchmark::Counter(frames * 640.0 * 480.0 * area, benchmark::Counter::kIsRate);
  st.counters["drawn_px/s"] = benchmark::Counter(
      frames * (double)g_fragments * area * samples * samples, benchmark::Counter::kIsRate);
  st.counters["triangles"] = 0;
  for (const BoardCall& c : g_frame) st.counters["triangles"] += c.kind() == BoardCall::kTriangle;
  st.counters["threads"] = g_boardConfig.threads ? threads
                                                 : (double)std::thread::hardware_concurrency();
  grGlideShutdown();
}

void BM_BoardFrame(benchmark::State& st) {
  int scale = (int)st.range(0), threads = (int)st.range(1);
  OpenBoard(scale, threads);
  ReplayFrames(st, threads, (double)scale * scale, 1, false);
}

// The 4:3 frame of a screen, height rows: the picture the window shows in
// full screen with the board drawing at the screen's own size, drawn and
// shown (to no window).
void BM_BoardScreen(benchmark::State& st) {
  int height = (int)st.range(0), threads = (int)st.range(1), samples = (int)st.range(2);
  OpenBoard(1, threads, height * 4 / 3, height, samples, st.range(3) != 0);
  ReplayFrames(st, threads, height * height / (480.0 * 480.0), samples, true);
}

void Args(benchmark::internal::Benchmark* b) {
  int cores = (int)std::max(1u, std::thread::hardware_concurrency());
  for (int scale : {1, 2, 4})
    for (int threads : {1, cores}) b->Args({scale, threads});
  b->ArgNames({"scale", "threads"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_BoardFrame)->Apply(Args);

void ScreenArgs(benchmark::internal::Benchmark* b) {
  int cores = (int)std::max(1u, std::thread::hardware_concurrency());
  for (int height : {1080, 2160})
    for (int threads : {1, 2, cores})
      for (int samples : {1, 2})
        if (samples == 1 || height == 1080) b->Args({height, threads, samples, 0});
  // The 16-bit look at 1080p, without and with samples, on two threads.
  for (int samples : {1, 2}) b->Args({1080, 2, samples, 1});
  b->ArgNames({"height", "threads", "aa", "color16"})->Unit(benchmark::kMicrosecond)->UseRealTime();
}
BENCHMARK(BM_BoardScreen)->Apply(ScreenArgs);

}  // namespace

int main(int argc, char** argv) {
  g_platformConfig.headless = true;  // frames are shown to memory
  RecordSetup();
  RecordFrame();
  g_fragments = CountFragments();
  std::printf("frame: %zu board calls, %ld pixels shaded at scale 1 (%.2f of the screen), "
              "%ld of them textured, in %ld spans\n",
              g_frame.size(), g_fragments, g_fragments / (640.0 * 480.0), g_texelFragments, g_spans);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
