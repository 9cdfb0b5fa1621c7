// The recorder of board calls and their replay: tests check what the game
// sends, benchmarks draw a recorded game frame again and again.
#include <map>

#include "board/internal.h"

std::vector<BoardCall>* g_boardRecorder = nullptr;

void BoardSetRecorder(std::vector<BoardCall>* out) { g_boardRecorder = out; }

BoardCall& RecordBoardCall(BoardCall::Kind kind) {
  BoardCall call{};
  call.kind = kind;
  g_boardRecorder->push_back(std::move(call));
  return g_boardRecorder->back();
}

// Recorded handle -> ours, kept from one replay to the next so that the
// frames of a recording can be replayed one at a time after its set-up.
// The textures go at shut-down, and their handles with them.
static std::map<int32_t, GrMipMapId_t> s_replayHandles;

void ForgetReplayedTextures(void) { s_replayHandles.clear(); }

void BoardReplay(const std::vector<BoardCall>& calls) {
  std::map<int32_t, GrMipMapId_t>& handles = s_replayHandles;
  auto ours = [&](int32_t recorded) {
    if ((GrMipMapId_t)recorded == GR_NULL_MIPMAP_HANDLE) return GR_NULL_MIPMAP_HANDLE;
    auto it = handles.find(recorded);
    return it == handles.end() ? GR_NULL_MIPMAP_HANDLE : it->second;
  };
  for (const BoardCall& c : calls) {
    const int32_t* a = c.args;
    switch (c.kind) {
      case BoardCall::kTriangle: guDrawTriangleWithClip(&c.v[0], &c.v[1], &c.v[2]); break;
      case BoardCall::kLine: grDrawLine(&c.v[0], &c.v[1]); break;
      case BoardCall::kBufferClear:
        grBufferClear((GrColor_t)a[0], (GrAlpha_t)a[1], (FxU16)a[2]);
        break;
      case BoardCall::kBufferSwap: grBufferSwap(a[0]); break;
      case BoardCall::kDepthBufferMode: grDepthBufferMode(a[0]); break;
      case BoardCall::kDepthBufferFunction: grDepthBufferFunction(a[0]); break;
      case BoardCall::kDepthMask: grDepthMask(a[0]); break;
      case BoardCall::kRenderBuffer: grRenderBuffer(a[0]); break;
      case BoardCall::kAlphaBlendFunction: grAlphaBlendFunction(a[0], a[1], a[2], a[3]); break;
      case BoardCall::kAlphaTestFunction: grAlphaTestFunction(a[0]); break;
      case BoardCall::kAlphaSource: guAlphaSource(a[0]); break;
      case BoardCall::kColorCombineFunction: guColorCombineFunction(a[0]); break;
      case BoardCall::kColorCombine: grColorCombine(a[0], a[1], a[2], a[3], a[4]); break;
      case BoardCall::kAlphaCombine: grAlphaCombine(a[0], a[1], a[2], a[3], a[4]); break;
      case BoardCall::kTexCombine: grTexCombine(a[0], a[1], a[2], a[3], a[4], a[5], a[6]); break;
      case BoardCall::kTexSource: guTexSource(ours(a[0])); break;
      case BoardCall::kTexAllocate:
        handles[a[15]] = guTexAllocateMemory(a[0], (FxU8)a[1], a[2], a[3], a[4], a[5], a[6], a[7],
                                             a[8], a[9], a[10], a[11], a[12], c.fargs[0], a[13]);
        break;
      case BoardCall::kTexDownload:
        guTexDownloadMipMap(ours(a[0]), c.texels.empty() ? nullptr : c.texels.data(), nullptr);
        break;
      case BoardCall::kSstIdle: grSstIdle(); break;
      case BoardCall::kGlideInit:
      case BoardCall::kGlideShutdown:
      case BoardCall::kSstQueryHardware:
      case BoardCall::kSstSelect:
      case BoardCall::kSstWinOpen:
      case BoardCall::kSstControl: break;
    }
  }
}
