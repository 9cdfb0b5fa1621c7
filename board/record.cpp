// The recorder of board calls and their replay: tests check what the game
// sends, benchmarks draw a recorded game frame again and again.
#include <map>

#include "board/internal.h"

std::vector<BoardCall>* g_boardRecorder = nullptr;

void BoardSetRecorder(std::vector<BoardCall>* out) { g_boardRecorder = out; }

namespace {

// Recorded handle -> ours, kept from one replay to the next so that the
// frames of a recording can be replayed one at a time after its set-up.
// The textures go at shut-down, and their handles with them.
std::map<GrMipMapId_t, GrMipMapId_t> s_replayHandles;

GrMipMapId_t OurHandle(GrMipMapId_t recorded) {
  auto it = s_replayHandles.find(recorded);
  if (recorded == GR_NULL_MIPMAP_HANDLE || it == s_replayHandles.end()) return GR_NULL_MIPMAP_HANDLE;
  return it->second;
}

// A kept argument as the call takes it again.
template <class K> auto Passed(const K& kept) {
  if constexpr (std::is_same_v<K, GrVertex>) return &kept;
  else if constexpr (std::is_same_v<K, std::vector<uint16_t>>)
    return kept.empty() ? nullptr : (const void*)kept.data();
  else if constexpr (std::is_same_v<K, BoardNotKept>) return nullptr;
  else return kept;
}

// Makes the recorded call again, with its recorded arguments.
template <class R> auto Call(const R& r) {
  return std::apply([](const auto&... kept) { return R::call(Passed(kept)...); }, r.Arguments());
}

template <class R> void Replay(const R& r) {
  if constexpr (R::replayed) Call(r);
}

// The texture calls give and take handles: the recording's are mapped to
// the ones this board hands out.
void Replay(const BoardCall::TexAllocate& r) { s_replayHandles[r.result] = Call(r); }
void Replay(const BoardCall::TexDownload& r) {
  guTexDownloadMipMap(OurHandle(r.mmid), Passed(r.src), nullptr);
}
void Replay(const BoardCall::TexSource& r) { guTexSource(OurHandle(r.mmid)); }

}  // namespace

void ForgetReplayedTextures(void) { s_replayHandles.clear(); }

void BoardReplay(const std::vector<BoardCall>& calls) {
  for (const BoardCall& c : calls) std::visit([](const auto& r) { Replay(r); }, c.record);
}
