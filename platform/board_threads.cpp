// The frame's command list and the threads that draw it. The board queues
// the frame's triangles and clears (each with a snapshot of its state) and
// draws them when the queue is flushed: at grSstIdle, at the swap, before
// a texture download and when the front buffer is read. The queue is drawn
// band by band (16 rows), so that a band's colour and depth stay in the
// cache from its clear to its last triangle. With several threads each
// draws the whole queue in order into its own bands, so each pixel sees the
// same operations in the same order as on one thread: the pictures are the
// same to the bit.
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

std::vector<Command> s_queue;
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

void DrawBands(int index, int count) {
  int height = g_boardFrame.height;
  for (int band = index; band * kBandRows < height; band += count) {
    int y0 = band * kBandRows, y1 = std::min(height, y0 + kBandRows);
    for (const Command& c : s_queue) {
      if (c.clear) {
        ClearBoardRows(c.target, c.rgb, c.key, c.colour, c.depth, y0, y1);
      } else if (c.tri.y0 < y1 && c.tri.y1 > y0) {
        RasterBoardTri(c.tri, c.target, y0, y1);
      }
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

void QueueBoardTri(const BoardTri& t) {
  Command c{};
  c.clear = false;
  c.tri = t;
  c.target = CurrentBoardTarget(t.state->renderBuffer);
  s_queue.push_back(c);
  s_work += (long)(t.x1 - t.x0) * (t.y1 - t.y0);
  if (s_queue.size() >= kMaxQueued) FlushBoardQueue();
}

void QueueBoardClear(uint32_t rgb, float key, bool colour, bool depth) {
  Command c{};
  c.clear = true;
  c.rgb = rgb, c.key = key, c.colour = colour, c.depth = depth;
  c.target = CurrentBoardTarget(g_boardState.renderBuffer);
  s_queue.push_back(c);
  s_work += (long)c.target.width * c.target.height;
  if (s_queue.size() >= kMaxQueued) FlushBoardQueue();
}

void FlushBoardQueue(void) {
  if (s_queue.empty()) return;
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
  s_queue.clear();
  s_snapshots.clear();
  s_work = 0;
}
