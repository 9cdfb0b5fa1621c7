// The frame's command list and the threads that draw it. The board queues
// the frame's triangles and clears (each with a snapshot of its state) and
// draws them when the queue is flushed: at grSstIdle, at the swap, before
// a texture download and when the front buffer is read. The queue is drawn
// band by band (16 rows), so that a band's colour and depth stay in the
// cache from its clear to its last triangle; each command is listed in the
// bands it reaches as it is queued. With several threads each draws its
// own bands, their commands in queue order, so each pixel sees the same
// operations in the same order as on one thread: the pictures are the same
// to the bit.
//
// Bands kept from one frame to the next: a band whose commands start with a
// clear of its colour and depth draws a picture that depends on its
// commands alone. When they are the commands that last drew the band in
// the same colour buffer, and also those whose depth the band holds, the
// band shows already what they would draw, and it is left as it is: with
// the camera still, most of the screen is drawn the same frame after
// frame. Commands are compared by a 64-bit hash of their set-up, state and
// target, taken as they are queued.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/board_internal.h"

namespace {

struct Command {
  bool clear;
  uint64_t hash;  // of everything that decides what the command draws
  BoardTri tri;  // a triangle
  uint32_t rgb;  // a clear
  float key;
  bool colour, depth;
  BoardTarget target;
};

const int kBandRows = BOARD_BAND_ROWS;

// The queue keeps its records from one flush to the next, so a triangle is
// set up in place and nothing is zeroed or copied again.
std::vector<Command> s_queue;
size_t s_queued = 0;
// For each band, the queued commands that reach it, in queue order: a band
// walks only its own.
std::vector<std::vector<uint32_t>> s_bands;
std::deque<BoardState> s_snapshots;  // stable addresses while queued
uint64_t s_snapshotHash = 0;         // of the last snapshot's contents

// Per band, for the commands queued in it: their hash chained in order,
// whether the first clears the band's colour and depth, and the colour
// buffer that clear draws in (-1 once a command draws in another).
std::vector<uint64_t> s_bandHash;
std::vector<int8_t> s_bandBuffer;
// Per band, the hash of the commands that last drew it in each colour
// buffer and of those whose depth it holds (0: not known), and whether the
// current flush keeps it.
std::vector<uint64_t> s_drawnHash[2], s_depthHash;
std::vector<uint8_t> s_kept;
std::vector<std::thread> s_workers;
std::mutex s_mutex;
std::condition_variable s_wake, s_done;
long s_generation = 0;
int s_running = 0;  // workers still drawing the current flush
bool s_stop = false;
int s_threads = 1;
long s_work = 0;  // pixels in the boxes of the queued commands

// Below this much work a flush is drawn by the calling thread alone: waking
// the workers would cost more than they save (a frame of the game at scale
// 1 is drawn faster on one core than on all of them).
const long kParallelWork = 2L * 1280 * 960;

uint64_t MixHash(uint64_t h, uint64_t word) {
  h ^= word * 0x9E3779B97F4A7C15ull;
  h = (h << 31 | h >> 33) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 29);
}

// Four chains of h = (h + word) * k, one word each in turn: each step is
// one to one in its word, so a command that differs in one word always
// gives another hash.
uint64_t HashBytes(const void* p, size_t n, uint64_t h) {
  const uint64_t k = 0x9E3779B97F4A7C15ull;
  const unsigned char* c = static_cast<const unsigned char*>(p);
  uint64_t lane[4] = {h, h ^ 1, h ^ 2, h ^ 3};
  for (; n >= 32; n -= 32, c += 32)
    for (int i = 0; i < 4; i++) {
      uint64_t w;
      std::memcpy(&w, c + 8 * i, 8);
      lane[i] = (lane[i] + w) * k;
    }
  for (int i = 0; n > 0; i++) {
    uint64_t w = 0;
    size_t take = std::min<size_t>(n, 8);
    std::memcpy(&w, c, take);
    lane[i] = (lane[i] + w) * k;
    n -= take, c += take;
  }
  return MixHash(MixHash(MixHash(lane[0], lane[1]), lane[2]), lane[3]);
}

// The colour buffer (0 or 1) that a target draws in.
int BufferOfTarget(const BoardTarget& t) {
  const BoardFrame& f = g_boardFrame;
  return t.c32 ? t.c32 != f.color32[0].data() : t.c16 != f.color16buf[0].data();
}

// The colour buffer is not part of the hash (a band's commands draw in
// one buffer or are not kept, and each buffer keeps its own hashes), so
// that a band drawn the same in the other buffer the frame before counts
// as the same drawing for the depth it left.
uint64_t HashTarget(const BoardTarget& t, uint64_t h) {
  return MixHash(h, (uint64_t)(uintptr_t)t.depth ^ (uint64_t)t.pitch << 48);
}

Command& NextCommand(void) {
  if (s_queued == s_queue.size()) s_queue.resize(s_queue.size() * 2 + 256);
  return s_queue[s_queued];
}

size_t BandCount(void) { return (size_t)(g_boardFrame.height + kBandRows - 1) / kBandRows; }

void SizeBandRecords(void) {
  size_t bands = BandCount();
  if (s_bands.size() >= bands) return;
  s_bands.resize(bands);
  s_bandHash.resize(bands, 0);
  s_bandBuffer.resize(bands, -1);
  for (std::vector<uint64_t>& h : s_drawnHash) h.resize(bands, 0);
  s_depthHash.resize(bands, 0);
}

// Keeps the next command, for the bands of rows y0..y1-1.
void KeepCommand(int y0, int y1) {
  SizeBandRecords();
  const Command& c = s_queue[s_queued];
  int buffer = BufferOfTarget(c.target);
  bool fullClear = c.clear && c.colour && c.depth;
  for (int b = y0 / kBandRows; b * kBandRows < y1; b++) {
    std::vector<uint32_t>& list = s_bands[b];
    if (list.empty()) {
      s_bandHash[b] = 0;
      s_bandBuffer[b] = fullClear ? (int8_t)buffer : (int8_t)-1;
    } else if (s_bandBuffer[b] != buffer) {
      s_bandBuffer[b] = -1;
    }
    s_bandHash[b] = MixHash(s_bandHash[b], c.hash);
    list.push_back((uint32_t)s_queued);
  }
  s_queued++;
}

// Which bands the flush leaves as they are.
void ChooseKeptBands(void) {
  size_t bands = s_bands.size();
  s_kept.assign(bands, 0);
  if (!g_boardConfig.keepUnchangedBands) return;
  for (size_t b = 0; b < bands; b++) {
    int buffer = s_bandBuffer[b];
    uint64_t h = s_bandHash[b];
    s_kept[b] = !s_bands[b].empty() && buffer >= 0 && h != 0 && h == s_drawnHash[buffer][b] &&
                h == s_depthHash[b];
  }
}

// What each band drawn by the flush now holds.
void NoteDrawnBands(void) {
  for (size_t b = 0; b < s_bands.size(); b++) {
    if (s_bands[b].empty()) continue;
    int buffer = s_bandBuffer[b];
    if (buffer >= 0) {
      s_drawnHash[buffer][b] = s_depthHash[b] = s_bandHash[b];
    } else {
      s_drawnHash[0][b] = s_drawnHash[1][b] = s_depthHash[b] = 0;
    }
  }
}

void DrawBands(int index, int count) {
  int height = g_boardFrame.height;
  for (int band = index; band * kBandRows < height; band += count) {
    if (s_kept[band]) continue;
    int y0 = band * kBandRows, y1 = std::min(height, y0 + kBandRows);
    for (uint32_t i : s_bands[band]) {
      const Command& c = s_queue[i];
      if (c.clear)
        ClearBoardRows(c.target, c.rgb, c.key, c.colour, c.depth, y0, y1);
      else
        RasterBoardTri(c.tri, c.target, y0, y1);
    }
  }
}

void WorkerLoop(int index, long seen) {
  for (;;) {
    {
      std::unique_lock<std::mutex> lock(s_mutex);
      s_wake.wait(lock, [&] { return s_stop || s_generation != seen; });
      if (s_stop) return;
      seen = s_generation;
    }
    DrawBands(index, s_threads);
    std::lock_guard<std::mutex> lock(s_mutex);
    if (--s_running == 0) s_done.notify_one();
  }
}

}  // namespace

void StartBoardThreads(int threads) {
  StopBoardThreads();
  if (threads <= 0) threads = (int)std::max(1u, std::thread::hardware_concurrency());
  s_threads = std::min(threads, 64);
  s_stop = false;
  // A worker starts at the current flush count: it draws only later ones.
  for (int i = 1; i < s_threads; i++) s_workers.emplace_back(WorkerLoop, i, s_generation);
}

void StopBoardThreads(void) {
  FlushBoardQueue();
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_stop = true;
  }
  s_wake.notify_all();
  for (std::thread& t : s_workers) t.join();
  s_workers.clear();
  s_threads = 1;
}

const BoardState* SnapshotBoardState(void) {
  if (s_snapshots.empty() || !(s_snapshots.back() == g_boardState)) {
    s_snapshots.push_back(g_boardState);
    s_snapshotHash = HashBytes(&g_boardState, sizeof g_boardState, 0x51A7E);
  }
  return &s_snapshots.back();
}

void ForgetDrawnBands(void) {
  for (std::vector<uint64_t>& h : s_drawnHash) std::fill(h.begin(), h.end(), 0);
  std::fill(s_depthHash.begin(), s_depthHash.end(), 0);
}

uint64_t DrawnBandHash(int buffer, int band) {
  return (size_t)band < s_drawnHash[buffer & 1].size() ? s_drawnHash[buffer & 1][band] : 0;
}

// A caller that never waits for the board still gets its drawing done,
// with the queue's memory bounded.
static const size_t kMaxQueued = 1 << 16;

BoardTri& NextQueuedBoardTri(void) { return NextCommand().tri; }

void QueueBoardTri(void) {
  Command& c = NextCommand();
  const BoardTri& t = c.tri;
  c.clear = false;
  c.target = CurrentBoardTarget(t.state->renderBuffer);
  // The set-up without its state pointer (snapshots move from frame to
  // frame), then the state it points to.
  const size_t at = offsetof(BoardTri, state), after = at + sizeof t.state;
  uint64_t h = HashBytes(&t, at, 0x7121);
  h = HashBytes(reinterpret_cast<const char*>(&t) + after, sizeof t - after, h);
  bool last = !s_snapshots.empty() && t.state == &s_snapshots.back();
  h = MixHash(h, last ? s_snapshotHash : HashBytes(t.state, sizeof *t.state, 0x51A7E));
  c.hash = HashTarget(c.target, h);
  s_work += (long)(t.x1 - t.x0) * (t.y1 - t.y0);
  KeepCommand(t.y0, t.y1);
  if (s_queued >= kMaxQueued) FlushBoardQueue();
}

void QueueBoardClear(uint32_t rgb, float key, bool colour, bool depth) {
  Command& c = NextCommand();
  c.clear = true;
  c.rgb = rgb, c.key = key, c.colour = colour, c.depth = depth;
  c.target = CurrentBoardTarget(g_boardState.renderBuffer);
  uint32_t keyBits;
  std::memcpy(&keyBits, &key, 4);
  uint64_t h = MixHash(MixHash(0xC1EA4, (uint64_t)rgb << 32 | keyBits), colour | depth << 1);
  c.hash = HashTarget(c.target, h);
  s_work += (long)c.target.width * c.target.height;
  KeepCommand(0, c.target.height);
  if (s_queued >= kMaxQueued) FlushBoardQueue();
}

void FlushBoardQueue(void) {
  if (s_queued == 0) return;
  ChooseKeptBands();
  if (s_threads == 1 || s_work < kParallelWork) {
    DrawBands(0, 1);
  } else {
    {
      std::lock_guard<std::mutex> lock(s_mutex);
      s_running = s_threads - 1;
      s_generation++;
    }
    s_wake.notify_all();
    DrawBands(0, s_threads);
    std::unique_lock<std::mutex> lock(s_mutex);
    s_done.wait(lock, [] { return s_running == 0; });
  }
  NoteDrawnBands();
  s_queued = 0;
  for (std::vector<uint32_t>& band : s_bands) band.clear();
  s_snapshots.clear();
  s_work = 0;
}
