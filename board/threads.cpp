// The frame's command list and the threads that draw it. The board queues
// the frame's triangles (their vertices, with a snapshot of the state) and
// clears, and draws them when the queue is flushed: at the swap, before a
// texture download, when the front buffer is read, and when the queue
// grows long. A flush first sets up the triangles, then draws the queue
// band by band (16 rows), so that a band's colour and depth stay in the
// cache from its clear to its last triangle; each command is listed in the
// bands it reaches as it is queued. With several threads, each takes
// triangles to set up and then bands to draw, one at a time, and draws a
// band's commands in queue order, so each pixel sees the same operations in
// the same order as on one thread: the pictures are the same to the bit.
// kept: the order the commands were sent in; translucent faces and ties at
// one depth show it.
//
// Cells kept from one frame to the next: a band whose commands start with
// a clear of its colour and depth draws a picture that depends on its
// commands alone, and so does each cell (a run of columns) of it. When the
// commands that reach a cell are those that last drew it in the same
// colour buffer, and also those whose depth it holds, the cell shows
// already what they would draw, and it is left as it is: with the camera
// still, most of the screen is drawn the same frame after frame. Commands
// are compared by a 64-bit hash of their vertices, state and depth buffer,
// taken as they are queued.
//
// Depth kept in the cache: with every cell drawn, a band whose commands
// start with a clear of the depth never reads the depth buffer, and its
// depth is drawn in a band-sized buffer of the thread's own, which stays
// in the cache, and not written back: the depth buffer's rows are then
// owed. The commands of the last flush are kept, and an owed band's depth
// is drawn from them into the depth buffer (settled) before anything reads
// it: a band whose commands do not start with a depth clear, and before a
// texture they read changes or the buffers are laid out anew. The game
// clears the depth at the start of every frame, so nothing is owed for long
// and nothing is drawn twice.
#include <immintrin.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstddef>
#include <cstring>
#include <deque>
#include <mutex>
#include <thread>

#include "board/internal.h"

int BoardBandCount(void) { return (g_boardFrame.height + BOARD_BAND_ROWS - 1) / BOARD_BAND_ROWS; }
int BoardCellWidth(void) { return (g_boardFrame.width + BOARD_BAND_CELLS - 1) / BOARD_BAND_CELLS; }

namespace {

// What the set-up of a triangle reads of each vertex: x, y, r, g, b, a,
// oow, sow, tow.
struct TriInput {
  float v[3][9];
};

struct Command {
  bool clear;
  bool drawn;     // a triangle that set-up found to cover pixels
  uint64_t hash;  // of everything that decides what the command draws
  int x0, y0, x1, y1;  // a box holding every pixel it can draw
  int cell0, cell1;    // the first and last cell of a band that the box reaches
  TriInput in;         // a triangle, as queued
  const BoardState* state;
  uint32_t rgb;        // a clear
  float key;
  bool colour, depth;
  int8_t buffer;       // the colour buffer it draws in
};

const int kBandRows = BOARD_BAND_ROWS;

// The queue keeps its records from one flush to the next: nothing is
// allocated again.
std::vector<Command> s_queue;
size_t s_queued = 0;
// The triangles of the commands as set up when the queue is drawn, apart:
// only those drawn are written.
std::vector<BoardTri> s_tris;
// For each band, the queued commands that reach it, in queue order: a band
// walks only its own.
std::vector<std::vector<uint32_t>> s_bands;
std::deque<BoardState> s_snapshots;  // stable addresses while queued
uint64_t s_snapshotHash = 0;         // of the last snapshot's contents

// The last flush's commands, triangles, band lists and snapshots, for the
// bands whose depth is owed; per band, whether it is owed, and whether the
// current flush draws its depth in a thread's band buffer.
std::vector<Command> s_lastQueue;
std::vector<BoardTri> s_lastTris;
std::vector<std::vector<uint32_t>> s_lastBands;
std::deque<BoardState> s_lastSnapshots;
std::vector<uint8_t> s_depthOwed, s_depthInBand;

// A thread's rows of one band: the depth drawn there in place of the depth
// buffer's, and colour drawn and thrown away as owed depth is settled.
struct BandRows {
  std::vector<float> depth;
  std::vector<uint32_t> c32;
  std::vector<uint16_t> c16;
};
thread_local BandRows t_bandRows;

// Each band is cut into BOARD_BAND_CELLS cells side by side, and each cell
// is kept or drawn on its own. Per band: the colour buffer of the clear its
// commands start with (-1 when they do not start with a clear of colour
// and depth, or a command draws in another buffer). Per cell: the hash of
// the commands that reach it chained in order; the hash of the commands
// that last drew it in each colour buffer and of those whose depth it holds
// (0: not known); whether the current flush keeps it.
const int kCells = BOARD_BAND_CELLS;
std::vector<int8_t> s_bandBuffer;
std::vector<uint64_t> s_cellHash, s_drawnHash[2], s_depthHash;
std::vector<uint8_t> s_kept;
std::vector<int> s_keptInBand;  // per band, how many of its cells the flush keeps
// The threads of a flush take its work one item at a time from one word:
// the item count in bits 20 and up, the next item to take below. A thread
// takes an item and reads the count in one step, so it never takes an item
// of a job it does not read the count of; the job is done when all its
// items are, whether or not every worker woke up for it.
using Clock = std::chrono::steady_clock;
std::vector<std::thread> s_workers;
std::atomic<uint64_t> s_take{0};
std::atomic<int> s_itemsDone{0};
std::atomic<uint32_t> s_flushes{0};  // flushes shared out so far
std::atomic<bool> s_stop{false};
// Idle workers spin until then before they sleep: while flushes come one
// after another, a sleeping worker would wake too late to help.
std::atomic<Clock::rep> s_spinUntil{0};
Clock::time_point s_lastFlushEnd{};
std::mutex s_mutex;
std::condition_variable s_wake;
int s_threads = 1;
// Which threads did work of a flush since the board's threads started:
// bit 0 the calling thread, bit i its ith worker.
std::atomic<uint64_t> s_threadsThatDrew{0};
thread_local int t_threadIndex = 0;
long s_work = 0;  // pixels in the boxes of the queued commands

// Below this much work a flush is drawn by the calling thread alone.
const long kParallelWork = 640L * 480;

uint64_t MixHash(uint64_t h, uint64_t word) {
  h ^= word * 0x9E3779B97F4A7C15ull;
  h = (h << 31 | h >> 33) * 0xC2B2AE3D27D4EB4Full;
  return h ^ (h >> 29);
}

// Four chains of h = (h + word) * k, one 32-bit word each in turn: each
// step is one to one in its word, so a command that differs in one word
// always gives another hash. Words of four bytes, as the vertices were just
// written, so that each load is served from the store before it; the
// chains stay in registers.
template <size_t kBytes>
inline uint64_t HashWords(const void* p, uint64_t h) {
  static_assert(kBytes % 4 == 0, "whole words");
  const uint64_t k = 0x9E3779B97F4A7C15ull;
  const unsigned char* c = static_cast<const unsigned char*>(p);
  auto word = [&](size_t i) {
    uint32_t w;
    std::memcpy(&w, c + 4 * i, 4);
    return (uint64_t)w;
  };
  const size_t n = kBytes / 4;
  uint64_t l0 = h, l1 = h ^ 1, l2 = h ^ 2, l3 = h ^ 3;
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    l0 = (l0 + word(i)) * k, l1 = (l1 + word(i + 1)) * k;
    l2 = (l2 + word(i + 2)) * k, l3 = (l3 + word(i + 3)) * k;
  }
  if (i < n) l0 = (l0 + word(i)) * k;
  if (i + 1 < n) l1 = (l1 + word(i + 1)) * k;
  if (i + 2 < n) l2 = (l2 + word(i + 2)) * k;
  return MixHash(MixHash(MixHash(l0, l1), l2), l3);
}

// The colour buffer (0 or 1) that a render buffer is now.
int8_t BufferOf(GrBuffer_t renderBuffer) {
  const BoardFrame& f = g_boardFrame;
  return (int8_t)(renderBuffer == GR_BUFFER_FRONTBUFFER ? f.front : f.front ^ 1);
}

// The colour buffer is not part of the hash (a band's commands draw in
// one buffer or are not kept, and each buffer keeps its own hashes), so
// that a band drawn the same in the other buffer the frame before counts
// as the same drawing for the depth it left.
uint64_t HashTarget(uint64_t h) {
  const BoardFrame& f = g_boardFrame;
  return MixHash(h, (uint64_t)(uintptr_t)f.depth.data() ^ (uint64_t)f.pitch << 48);
}

uint64_t HashState(const BoardState& state) { return HashWords<sizeof state>(&state, 0x51A7E); }

// The vertices, then the state (by its contents: snapshots move from frame
// to frame).
uint64_t HashTri(const TriInput& in, const BoardState* state) {
  uint64_t h = HashWords<sizeof in>(&in, 0x7121);
  bool last = !s_snapshots.empty() && state == &s_snapshots.back();
  h = MixHash(h, last ? s_snapshotHash : HashState(*state));
  return HashTarget(h);
}

// Whether the flush keeps every cell that the box of a command reaches.
bool AllCellsKept(const Command& c) {
  for (int b = c.y0 / kBandRows; b * kBandRows < c.y1; b++) {
    if (s_keptInBand[b] == kCells) continue;
    if (s_keptInBand[b] == 0) return false;
    for (int i = c.cell0; i <= c.cell1; i++)
      if (!s_kept[(size_t)b * kCells + i]) return false;
  }
  return true;
}

// Sets up the triangle of command i, unless it draws only in kept cells.
void SetUpCommand(size_t i) {
  Command& c = s_queue[i];
  if (c.clear) return;
  c.drawn = false;
  if (AllCellsKept(c)) return;
  // Only what the set-up reads is filled in (zeroing the rest, three
  // texture units' worth, would cost more than the copy).
  GrVertex v[3];
  for (int k = 0; k < 3; k++) {
    const float* in = c.in.v[k];
    v[k].x = in[0], v[k].y = in[1];
    v[k].r = in[2], v[k].g = in[3], v[k].b = in[4], v[k].a = in[5];
    v[k].oow = in[6];
    v[k].tmuvtx[0].sow = in[7], v[k].tmuvtx[0].tow = in[8];
  }
  const BoardFrame& f = g_boardFrame;
  c.drawn = SetupBoardTri(v[0], v[1], v[2], c.state, f.Drawn16(), f.width, f.height, s_tris[i]);
}

Command& NextCommand(void) {
  if (s_queued + 2 >= s_queue.size()) {
    s_queue.resize(s_queue.size() * 2 + 256);
    s_tris.resize(s_queue.size());
  }
  // The command after this one is written next: its lines, last read by
  // the workers, are claimed for writing now, while this one is filled in.
  const char* ahead = reinterpret_cast<const char*>(&s_queue[s_queued + 1]);
  for (size_t at = 0; at < sizeof(Command); at += 64) __builtin_prefetch(ahead + at, 1);
  return s_queue[s_queued];
}

void SizeBandRecords(void) {
  size_t bands = (size_t)BoardBandCount();
  if (s_bands.size() >= bands) return;
  s_bands.resize(bands);
  s_bandBuffer.resize(bands, -1);
  s_cellHash.resize(bands * kCells, 0);
  for (std::vector<uint64_t>& h : s_drawnHash) h.resize(bands * kCells, 0);
  s_depthHash.resize(bands * kCells, 0);
  s_kept.resize(bands * kCells, 0);
  s_keptInBand.resize(bands, 0);
  s_lastBands.resize(bands);
  s_depthOwed.resize(bands, 0);
  s_depthInBand.resize(bands, 0);
}

// A triangle's edges, lower end first, with their slopes: for the columns
// that its part within a band of rows reaches.
struct TriEdges {
  float xa[3], ya[3], yb[3], slope[3];  // x at the lower end, the ends' y, dx / dy
  float xb[3];                          // x at the upper end
};

TriEdges EdgesOf(const float* xs, const float* ys) {
  TriEdges e;
  for (int i = 0; i < 3; i++) {
    int j = i == 2 ? 0 : i + 1, lo = ys[i] <= ys[j] ? i : j, hi = lo == i ? j : i;
    e.xa[i] = xs[lo], e.ya[i] = ys[lo], e.xb[i] = xs[hi], e.yb[i] = ys[hi];
    float dy = ys[hi] - ys[lo];
    e.slope[i] = dy > 0 ? (xs[hi] - xs[lo]) / dy : 0.0f;
  }
  return e;
}

inline int FloorToInt(float v) {
  int i = (int)v;
  return i - (v < (float)i);
}

// The columns of a triangle's part within rows ya..yb, a pixel wider each
// way (the set-up moves the vertices by less than that); false when none of
// it lies there. The part's corners are the corners and the crossings of
// the edges with the rows' bounds that lie within them.
bool SpanInRows(const TriEdges& e, float ya, float yb, int& x0, int& x1) {
  float lo = INFINITY, hi = -INFINITY;
  for (int i = 0; i < 3; i++) {
    if (e.yb[i] < ya || e.ya[i] > yb) continue;
    float from = e.ya[i] < ya ? e.xa[i] + e.slope[i] * (ya - e.ya[i]) : e.xa[i];
    float to = e.yb[i] > yb ? e.xa[i] + e.slope[i] * (yb - e.ya[i]) : e.xb[i];
    lo = std::min(lo, std::min(from, to)), hi = std::max(hi, std::max(from, to));
  }
  if (!(lo <= hi)) return false;
  x0 = std::max(x0, FloorToInt(lo) - 1), x1 = std::min(x1, FloorToInt(hi) + 2);
  return x0 < x1;
}

// Keeps the next command, for the pixels of columns x0..x1-1 and rows
// y0..y1-1; of a triangle with corners xs, ys only the bands and cells that
// its part in each band reaches.
void KeepCommand(int x0, int x1, int y0, int y1, const float* xs = nullptr,
                 const float* ys = nullptr) {
  SizeBandRecords();
  Command& c = s_queue[s_queued];
  int buffer = c.buffer;
  bool fullClear = c.clear && c.colour && c.depth;
  int cw = BoardCellWidth();
  c.cell0 = x0 / cw, c.cell1 = (x1 - 1) / cw;
  // A triangle within two bands, or within two cells side by side, is
  // taken by its box.
  bool tall = xs && (y1 - 1) / kBandRows - y0 / kBandRows >= 2 && c.cell1 - c.cell0 >= 2;
  TriEdges edges;
  if (tall) edges = EdgesOf(xs, ys);
  for (int b = y0 / kBandRows; b * kBandRows < y1; b++) {
    int first = c.cell0, last = c.cell1;
    if (tall) {
      int bx0 = x0, bx1 = x1;
      if (!SpanInRows(edges, (float)(b * kBandRows - 1), (float)((b + 1) * kBandRows + 1), bx0,
                      bx1))
        continue;
      first = bx0 / cw, last = (bx1 - 1) / cw;
    }
    std::vector<uint32_t>& list = s_bands[b];
    uint64_t* cells = &s_cellHash[(size_t)b * kCells];
    if (list.empty()) {
      std::fill(cells, cells + kCells, 0);
      s_bandBuffer[b] = fullClear ? (int8_t)buffer : (int8_t)-1;
    } else if (s_bandBuffer[b] != buffer) {
      s_bandBuffer[b] = -1;
    }
    if (c.hash != 0)
      for (int i = first; i <= last; i++) cells[i] = (cells[i] ^ c.hash) * 0x9E3779B97F4A7C15ull;
    list.push_back((uint32_t)s_queued);
  }
  s_queued++;
}

// Which cells the flush leaves as they are.
void ChooseKeptCells(void) {
  std::fill(s_kept.begin(), s_kept.end(), 0);
  std::fill(s_keptInBand.begin(), s_keptInBand.end(), 0);
  if (!g_boardConfig.keepUnchangedBands) return;
  for (size_t b = 0; b < s_bands.size(); b++) {
    int buffer = s_bandBuffer[b];
    if (s_bands[b].empty() || buffer < 0) continue;
    for (size_t i = b * kCells; i < (b + 1) * kCells; i++) {
      uint64_t h = s_cellHash[i];
      s_kept[i] = h != 0 && h == s_drawnHash[buffer][i] && h == s_depthHash[i];
      s_keptInBand[b] += s_kept[i];
    }
  }
}

// The pixels in the queued commands' boxes, in the share of cells that the
// flush draws: with most of the screen kept, a frame is too little work to
// share out.
long WorkToDraw(void) {
  long cells = (long)BoardBandCount() * kCells, kept = 0;
  for (int b = 0; b < BoardBandCount(); b++) kept += s_keptInBand[b];
  return cells == 0 ? s_work : (long)((double)s_work * (double)(cells - kept) / (double)cells);
}

// What each cell drawn by the flush now holds.
void NoteDrawnCells(void) {
  for (size_t b = 0; b < s_bands.size(); b++) {
    if (s_bands[b].empty()) continue;
    int buffer = s_bandBuffer[b];
    for (size_t i = b * kCells; i < (b + 1) * kCells; i++) {
      if (buffer >= 0) {
        s_drawnHash[buffer][i] = s_depthHash[i] = s_cellHash[i];
      } else {
        s_drawnHash[0][i] = s_drawnHash[1][i] = s_depthHash[i] = 0;
      }
    }
  }
}

// A band's rows of the thread's own (`rows`, made the size of a band),
// given as the buffer they stand in for: p + y * pitch is then row y, for
// the band's rows y, to drawing code that indexes whole buffers.
template <class T>
T* AsBandRows(std::vector<T>& rows, int band) {
  size_t pitch = (size_t)g_boardFrame.pitch;
  rows.resize(pitch * kBandRows);
  return rows.data() - (size_t)band * kBandRows * pitch;
}

// Draws the commands `list` of a band (of `queue` and its triangles) in
// columns x0..x1-1 of its rows; the target's buffers may be replaced.
template <class Retarget>
void DrawBandCommands(const std::vector<Command>& queue, const std::vector<BoardTri>& tris,
                      const std::vector<uint32_t>& list, int band, int x0, int x1,
                      Retarget retarget) {
  int y0 = band * kBandRows, y1 = std::min(g_boardFrame.height, y0 + kBandRows);
  bool whole = x0 == 0 && x1 >= g_boardFrame.width;
  BoardTarget targets[2] = {BoardTargetOf(0), BoardTargetOf(1)};
  for (BoardTarget& target : targets) {
    if (!whole) target.clipX0 = x0, target.clipX1 = x1;
    retarget(target);
  }
  for (uint32_t i : list) {
    const Command& c = queue[i];
    const BoardTri& t = tris[i];
    if (!c.clear && (!c.drawn || t.x1 <= x0 || t.x0 >= x1)) continue;
    const BoardTarget& target = targets[c.buffer];
    if (c.clear)
      ClearBoardRows(target, c.rgb, c.key, c.colour, c.depth, y0, y1);
    else
      RasterBoardTri(t, target, y0, y1);
  }
}

// Draws the band's commands in columns x0..x1-1 of its rows.
void DrawBandColumns(int band, int x0, int x1) {
  if (!s_depthInBand[band]) {
    DrawBandCommands(s_queue, s_tris, s_bands[band], band, x0, x1, [](BoardTarget&) {});
    return;
  }
  float* depth = AsBandRows(t_bandRows.depth, band);
  DrawBandCommands(s_queue, s_tris, s_bands[band], band, x0, x1,
                   [depth](BoardTarget& target) { target.depth = depth; });
}

// Draws the owed depth of a band from the last flush's commands into the
// depth buffer, their colour into the thread's band rows.
void SettleBandDepth(int band) {
  if (!s_depthOwed[band]) return;
  s_depthOwed[band] = 0;
  bool drawn16 = g_boardFrame.Drawn16();
  uint32_t* c32 = drawn16 ? nullptr : AsBandRows(t_bandRows.c32, band);
  uint16_t* c16 = drawn16 ? AsBandRows(t_bandRows.c16, band) : nullptr;
  DrawBandCommands(s_lastQueue, s_lastTris, s_lastBands[band], band, 0, g_boardFrame.width,
                   [c32, c16](BoardTarget& target) { target.c32 = c32, target.c16 = c16; });
}

// Whether the flush draws the band's depth in a thread's band rows: every
// cell drawn, and its commands start with a clear of the depth.
bool DrawsDepthInBand(int band) {
  if (g_boardConfig.keepUnchangedBands || s_bands[band].empty()) return false;
  const Command& first = s_queue[s_bands[band].front()];
  return first.clear && first.depth;
}

// Before the flush draws: where the depth buffer is read, what is owed
// there is settled.
void ChooseDepthRows(void) {
  for (int b = 0; b < BoardBandCount(); b++) {
    s_depthInBand[b] = DrawsDepthInBand(b);
    if (!s_depthInBand[b]) SettleBandDepth(b);
  }
}

// After the flush: the bands drawn in band rows owe their depth, and the
// flush's commands are kept for them.
void KeepCommandsOfOwedDepth(void) {
  bool owed = false;
  for (int b = 0; b < BoardBandCount(); b++) {
    s_depthOwed[b] = s_depthInBand[b];
    owed = owed || s_depthOwed[b];
  }
  if (!owed) return;
  std::swap(s_queue, s_lastQueue);
  std::swap(s_tris, s_lastTris);
  std::swap(s_bands, s_lastBands);
  std::swap(s_snapshots, s_lastSnapshots);
}

// Draws a band but for its kept cells, in runs of cells side by side.
void DrawBand(int band) {
  if (s_keptInBand[band] == kCells) return;
  const uint8_t* kept = &s_kept[(size_t)band * kCells];
  int cw = BoardCellWidth(), width = g_boardFrame.width;
  for (int i = 0; i < kCells;) {
    if (kept[i]) {
      i++;
      continue;
    }
    int end = i;
    while (end < kCells && !kept[end]) end++;
    // kept: 32 cells of ceil(width / 32) points; at some widths the last
    // cells lie past the right edge and are empty.
    if (i * cw < width) DrawBandColumns(band, i * cw, std::min(width, end * cw));
    i = end;
  }
}

// What the threads of a flush share out: first the set-up of its
// triangles, kSetUpChunk commands at a time, then its bands; and the items
// of other work (ShareOutBoardItems).
enum Job { kSetUp, kBands, kOther };
std::atomic<int> s_job{kBands};
const size_t kSetUpChunk = 32;
void (*s_otherItem)(size_t) = nullptr;

void DoItem(int job, size_t item) {
  if (job == kBands) {
    DrawBand((int)item);
    return;
  }
  if (job == kOther) {
    s_otherItem(item);
    return;
  }
  size_t end = std::min(s_queued, (item + 1) * kSetUpChunk);
  for (size_t i = item * kSetUpChunk; i < end; i++) SetUpCommand(i);
}

// Does items of the current job until none is left to take.
void DoTakenItems(void) {
  for (bool first = true;; first = false) {
    uint64_t take = s_take.fetch_add(1, std::memory_order_acq_rel);
    uint64_t item = take & 0xFFFFF, count = take >> 20;
    if (item >= count) return;
    if (first) s_threadsThatDrew.fetch_or(1ull << t_threadIndex, std::memory_order_relaxed);
    DoItem(s_job.load(std::memory_order_relaxed), item);
    s_itemsDone.fetch_add(1, std::memory_order_release);
  }
}

// Waits for a flush after the `seen`th; false when the threads stop.
bool WaitForFlush(uint32_t seen) {
  while (Clock::now().time_since_epoch().count() < s_spinUntil.load(std::memory_order_relaxed)) {
    if (s_stop.load(std::memory_order_acquire)) return false;
    if (s_flushes.load(std::memory_order_acquire) != seen) return true;
    _mm_pause();
  }
  std::unique_lock<std::mutex> lock(s_mutex);
  s_wake.wait(lock, [&] { return s_stop || s_flushes.load() != seen; });
  return !s_stop;
}

void WorkerLoop(int index) {
  t_threadIndex = index;
  uint32_t seen = s_flushes.load();
  while (WaitForFlush(seen)) {
    seen = s_flushes.load(std::memory_order_acquire);
    DoTakenItems();
  }
}

// Does the `count` items of a job on all threads; returns when all are done.
void RunOnAllThreads(Job job, size_t count) {
  s_job.store(job, std::memory_order_relaxed);
  s_itemsDone.store(0, std::memory_order_relaxed);
  s_take.store((uint64_t)count << 20, std::memory_order_release);
  {
    std::lock_guard<std::mutex> lock(s_mutex);
    s_flushes.fetch_add(1, std::memory_order_release);
  }
  s_wake.notify_all();
  DoTakenItems();
  while (s_itemsDone.load(std::memory_order_acquire) < (int)count) _mm_pause();
}

// Sets up and draws the queue on all threads. Flushes that come quickly
// keep the workers awake until shortly after the next one is due (unless
// there are more threads than cores: a spinning worker would then take a
// core from the thread that queues the next flush).
void DrawQueueOnAllThreads(void) {
  auto start = Clock::now();
  static const int cores = (int)std::max(1u, std::thread::hardware_concurrency());
  bool quick = start - s_lastFlushEnd < std::chrono::milliseconds(2) && s_threads <= cores;
  auto spin = quick ? std::chrono::milliseconds(2) : std::chrono::milliseconds(0);
  s_spinUntil.store((start + spin).time_since_epoch().count(), std::memory_order_relaxed);
  RunOnAllThreads(kSetUp, (s_queued + kSetUpChunk - 1) / kSetUpChunk);
  RunOnAllThreads(kBands, (size_t)BoardBandCount());
  s_lastFlushEnd = Clock::now();
}

}  // namespace

void StartBoardThreads(int threads) {
  StopBoardThreads();
  if (threads <= 0) threads = (int)std::max(1u, std::thread::hardware_concurrency());
  s_threads = std::min(threads, 64);
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
  // kept: a build without threads (the browser's when the page is not
  // cross-origin isolated) draws on the calling thread alone, whatever was
  // asked; the picture is the same.
  s_threads = 1;
#endif
  s_stop = false;
  s_threadsThatDrew = 1;
  for (int i = 1; i < s_threads; i++) s_workers.emplace_back(WorkerLoop, i);
}

void ShareOutBoardItems(size_t count, void (*item)(size_t)) {
  if (s_threads == 1 || count < 2) {
    for (size_t i = 0; i < count; i++) item(i);
    return;
  }
  s_otherItem = item;
  RunOnAllThreads(kOther, count);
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

int BoardThreadsThatDrew(void) { return __builtin_popcountll(s_threadsThatDrew.load()); }

const BoardState* SnapshotBoardState(void) {
  if (s_snapshots.empty() || !(s_snapshots.back() == g_boardState)) {
    s_snapshots.push_back(g_boardState);
    s_snapshotHash = HashState(g_boardState);
  }
  return &s_snapshots.back();
}

void ForgetDrawnCells(void) {
  for (std::vector<uint64_t>& h : s_drawnHash) std::fill(h.begin(), h.end(), 0);
  std::fill(s_depthHash.begin(), s_depthHash.end(), 0);
}

uint64_t DrawnCellHash(int buffer, int band, int cell) {
  size_t i = (size_t)band * kCells + cell;
  return i < s_drawnHash[buffer & 1].size() ? s_drawnHash[buffer & 1][i] : 0;
}

// A caller that never waits for the board still gets its drawing done,
// with the queue's memory bounded.
static const size_t kMaxQueued = 1 << 16;

void QueueBoardTriangle(const GrVertex& a, const GrVertex& b, const GrVertex& c,
                        const BoardState* state) {
  const GrVertex* v[3] = {&a, &b, &c};
  // A box a pixel wider all round than the vertices' (set-up finds the
  // exact one), in the screen; nothing to queue outside it.
  const BoardFrame& f = g_boardFrame;
  float lx = std::min({a.x, b.x, c.x}), hx = std::max({a.x, b.x, c.x});
  float ly = std::min({a.y, b.y, c.y}), hy = std::max({a.y, b.y, c.y});
  int x0 = std::max(0, FloorToInt(lx) - 1), x1 = std::min(f.width, FloorToInt(hx) + 2);
  int y0 = std::max(0, FloorToInt(ly) - 1), y1 = std::min(f.height, FloorToInt(hy) + 2);
  if (x0 >= x1 || y0 >= y1) return;
  Command& cmd = NextCommand();
  cmd.clear = false;
  cmd.drawn = false;
  cmd.state = state;
  for (int i = 0; i < 3; i++) {
    const GrVertex& p = *v[i];
    float* in = cmd.in.v[i];
    in[0] = p.x, in[1] = p.y, in[2] = p.r, in[3] = p.g, in[4] = p.b, in[5] = p.a;
    in[6] = p.oow, in[7] = p.tmuvtx[0].sow, in[8] = p.tmuvtx[0].tow;
  }
  cmd.buffer = BufferOf(state->renderBuffer);
  cmd.hash = g_boardConfig.keepUnchangedBands ? HashTri(cmd.in, state) | 1 : 0;
  cmd.x0 = x0, cmd.x1 = x1, cmd.y0 = y0, cmd.y1 = y1;
  s_work += (long)(x1 - x0) * (y1 - y0);
  const float xs[3] = {a.x, b.x, c.x}, ys[3] = {a.y, b.y, c.y};
  KeepCommand(x0, x1, y0, y1, xs, ys);
  if (s_queued >= kMaxQueued) FlushBoardQueue();
}

void QueueBoardClear(uint32_t rgb, float key, bool colour, bool depth) {
  Command& c = NextCommand();
  c.clear = true;
  c.rgb = rgb, c.key = key, c.colour = colour, c.depth = depth;
  c.buffer = BufferOf(g_boardState.renderBuffer);
  uint32_t keyBits;
  std::memcpy(&keyBits, &key, 4);
  uint64_t h = MixHash(MixHash(0xC1EA4, (uint64_t)rgb << 32 | keyBits), colour | depth << 1);
  // Unhashed, as the triangles then are: a cell's hash would stand for its
  // clear alone, and the cell pass for unchanged in the window.
  c.hash = g_boardConfig.keepUnchangedBands ? HashTarget(h) : 0;
  const BoardFrame& f = g_boardFrame;
  s_work += (long)f.width * f.height;
  KeepCommand(0, f.width, 0, f.height);
  if (s_queued >= kMaxQueued) FlushBoardQueue();
}

void SettleBoardDepth(void) {
  for (int b = 0; b < (int)s_depthOwed.size(); b++) SettleBandDepth(b);
}

void FlushBoardQueue(void) {
  if (s_queued == 0) return;
  ChooseKeptCells();
  ChooseDepthRows();
  if (s_threads == 1 || WorkToDraw() < kParallelWork) {
    for (size_t i = 0; i < s_queued; i++) SetUpCommand(i);
    for (int band = 0; band < BoardBandCount(); band++) DrawBand(band);
  } else {
    DrawQueueOnAllThreads();
  }
  NoteDrawnCells();
  KeepCommandsOfOwedDepth();
  s_queued = 0;
  for (std::vector<uint32_t>& band : s_bands) band.clear();
  s_snapshots.clear();
  s_work = 0;
}
