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
#include <algorithm>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/board_internal.h"

namespace {

struct Command {
  bool clear;
  BoardTri tri;  // a triangle
  uint32_t rgb;  // a clear
  float key;
  bool colour, depth;
  BoardTarget target;
};

const int kBandRows = 16;

// The queue keeps its records from one flush to the next, so a triangle is
// set up in place and nothing is zeroed or copied again.
std::vector<Command> s_queue;
size_t s_queued = 0;
// For each band, the queued commands that reach it, in queue order: a band
// walks only its own.
std::vector<std::vector<uint32_t>> s_bands;
std::deque<BoardState> s_snapshots;  // stable addresses while queued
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

Command& NextCommand(void) {
  if (s_queued == s_queue.size()) s_queue.resize(s_queue.size() * 2 + 256);
  return s_queue[s_queued];
}

// Keeps the next command, for the bands of rows y0..y1-1.
void KeepCommand(int y0, int y1) {
  size_t bands = (size_t)(g_boardFrame.height + kBandRows - 1) / kBandRows;
  if (s_bands.size() < bands) s_bands.resize(bands);
  for (int b = y0 / kBandRows; b * kBandRows < y1; b++) s_bands[b].push_back((uint32_t)s_queued);
  s_queued++;
}

void DrawBands(int index, int count) {
  int height = g_boardFrame.height;
  for (int band = index; band * kBandRows < height; band += count) {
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
  if (s_snapshots.empty() || !(s_snapshots.back() == g_boardState))
    s_snapshots.push_back(g_boardState);
  return &s_snapshots.back();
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
  s_work += (long)(t.x1 - t.x0) * (t.y1 - t.y0);
  KeepCommand(t.y0, t.y1);
  if (s_queued >= kMaxQueued) FlushBoardQueue();
}

void QueueBoardClear(uint32_t rgb, float key, bool colour, bool depth) {
  Command& c = NextCommand();
  c.clear = true;
  c.rgb = rgb, c.key = key, c.colour = colour, c.depth = depth;
  c.target = CurrentBoardTarget(g_boardState.renderBuffer);
  s_work += (long)c.target.width * c.target.height;
  KeepCommand(0, c.target.height);
  if (s_queued >= kMaxQueued) FlushBoardQueue();
}

void FlushBoardQueue(void) {
  if (s_queued == 0) return;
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
  s_queued = 0;
  for (std::vector<uint32_t>& band : s_bands) band.clear();
  s_snapshots.clear();
  s_work = 0;
}
