// The cost of the world-to-screen mapping (a frame maps a few hundred
// points), of the view rebuild and of draining a full mouse buffer.
#include <benchmark/benchmark.h>

#include <cstring>

#include "input/mouse.h"
#include "render/math3d.h"
#include "render/view.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "shell/controls.h"
#include "shell/winstuff.h"

namespace {

void PlaceViewCamera() {
  wHWidth = 320;
  wHHeight = 240;
  PlaceCameraPreset(13);
  CameraMode = 13;
  RebuildViewIfNeeded();
}

// 300 points spread over the arena, mapped in place as the renderers do.
void BM_ProjectFrameOfPoints(benchmark::State& state) {
  PlaceViewCamera();
  GrVertex world[300];
  std::memset(world, 0, sizeof world);
  for (int i = 0; i < 300; i++) {
    world[i].x = static_cast<float>(i % 17 * 8 - 64);
    world[i].y = static_cast<float>(i % 13 * 10 - 64);
    world[i].z = static_cast<float>(i % 23 * 16 - 192);
  }
  GrVertex screen[300];
  for (auto _ : state) {
    std::memcpy(screen, world, sizeof world);
    for (GrVertex& v : screen) ProjectVertex(&v);
    benchmark::DoNotOptimize(screen);
  }
  state.SetItemsProcessed(state.iterations() * 300);
}
BENCHMARK(BM_ProjectFrameOfPoints);

void BM_RebuildView(benchmark::State& state) {
  PlaceViewCamera();
  for (auto _ : state) {
    Camera.yaw += 0.25f;
    Camera.flag = 1;
    RebuildViewIfNeeded();
    benchmark::DoNotOptimize(rotn);
  }
}
BENCHMARK(BM_RebuildView);

// A full buffer of sixteen motion events read in one frame.
void BM_ReadFullMouseBuffer(benchmark::State& state) {
  DITerm();
  DiSetForeground(true, 0);
  if (DIInit(reinterpret_cast<HWND>(1)) != 1) {
    state.SkipWithError("the mouse did not open");
    return;
  }
  for (auto _ : state) {
    for (int i = 0; i < 16; i++) DiQueueEvent(i % 2 ? DIMOFS_Y : DIMOFS_X, i + 1);
    GDx = GDy = 0;
    MouseRead(nullptr);
    benchmark::DoNotOptimize(GDx);
  }
  DITerm();
  state.SetItemsProcessed(state.iterations() * 16);
}
BENCHMARK(BM_ReadFullMouseBuffer);

}  // namespace

BENCHMARK_MAIN();
