// The long run: the real game headless, auto-play switched off and on again
// now and then so that balls are lost as well as caught, its trace read
// through a pipe as it is written and checked frame by frame, and its
// memory measured as it goes.
//
// QTX_SOAK_FRAMES sets the length (./test --full runs 1,000,000 frames in
// the Release build and 100,000 under the sanitizers); without it the run
// is short, to keep the checks themselves in the ordinary suite.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "world/ball.h"
#include "world/bricks.h"

namespace {

const long kShortRun = 2500;
const long kAutoOn = 1200, kAutoOff = 800;  // frames with and without auto-play, in turn
const int kFrameMs = 16;
const double kServeZ = -40;

long SoakFrames() {
  const char* text = std::getenv("QTX_SOAK_FRAMES");
  long n = text ? std::strtol(text, nullptr, 10) : 0;
  return n > 0 ? n : kShortRun;
}

// Leave the pause and take auto-play at once; then auto-play goes off and
// on again in turn, so that the paddle stands still and misses for a while.
std::string SoakScript(long frames) {
  std::ostringstream s;
  s << "1 key down P\n2 key up P\n3 key down C\n4 key up C\n";
  for (long off = 3 + kAutoOn; off + 1 < frames; off += kAutoOff + kAutoOn) {
    s << off << " key down C\n" << off + 1 << " key up C\n";
    long on = off + kAutoOff;
    if (on + 1 < frames) s << on << " key down C\n" << on + 1 << " key up C\n";
  }
  return s.str();
}

long ResidentKb(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  for (std::string line; std::getline(status, line);)
    if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
  return -1;
}

struct Arena {
  double minx, maxx, miny, maxy, minz, maxz, rad;
};

// The arena and the ball as the game builds them.
Arena GameArena() {
  testing::internal::CaptureStdout();
  InitBricks();
  InitBall();
  testing::internal::GetCapturedStdout();
  const brick_t& w = Bricks[Level];
  return {w.x + w.Minx, w.x + w.Maxx, w.y + w.Miny, w.y + w.Maxy,
          w.z + w.Minz, w.z + w.Maxz, Ball.rad};
}

struct Row {
  long frame = 0, score = 0;
  int pause = 0, comp = 0, in_play = 0, fading = 0;
  double dt2 = 0, x = 0, y = 0, z = 0, dx = 0, dy = 0, dz = 0, px = 0, py = 0;
};

// What the trace says so far, and the first fault in it.
struct Tally {
  long rows = 0, cleared = 0, lost = 0, restarts = 0, undecided = 0;
  long first_score = 0;
  std::string fault;
};

bool AtServe(const Row& r) { return r.x == 0 && r.y == 0 && r.z == kServeZ; }

// The depth-speed floor of the ball step.
double FloorDz(double dz) {
  if (dz > 0 && dz < 20) return 21;
  if (dz < 0 && dz > -20) return -21;
  return dz == 0 ? 21 : dz;
}

// Checks one frame against the frame before it. The score must change by
// exactly 100 for each brick that left play and -125 for each lost ball.
// A lost ball is served: it appears at the serve point, where it was not.
// In a frame that rebuilds the field the ball is put there anyway; then
// the ball step tells whether it went through the wall behind the paddle
// first (auto-play keeps the paddle under it; a ball over the standing
// paddle may have been caught, and either answer is taken then).
void CheckRow(const Arena& a, const Row* prev, const Row& r, Tally& t) {
  auto fail = [&](const std::string& why) {
    if (t.fault.empty()) t.fault = "frame " + std::to_string(r.frame) + ": " + why;
  };
  for (double v : {r.dt2, r.x, r.y, r.z, r.dx, r.dy, r.dz, r.px, r.py})
    if (!std::isfinite(v)) fail("a value is not a number");
  if (r.x < a.minx - a.rad || r.x > a.maxx + a.rad || r.y < a.miny - a.rad ||
      r.y > a.maxy + a.rad || r.z < a.minz - a.rad || r.z > a.maxz + a.rad)
    fail("the ball left the arena");
  if (r.in_play < 0 || r.in_play > 144 || r.fading < 0 || r.fading > 144)
    fail("brick counts out of range");
  t.rows++;
  if (!prev) {
    t.first_score = r.score;
    return;
  }
  if (r.frame != prev->frame + 1) fail("frames missing");

  long cleared = 0, lost = 0;
  bool either = false;
  if (r.in_play > prev->in_play) {
    t.restarts++;
    if (prev->in_play != 0 || r.in_play != 144) fail("a rebuild of a field that was not empty");
    double z = prev->z + r.dt2 * FloorDz(prev->dz);
    if (z - a.rad < a.minz && !prev->comp) {
      bool over_paddle = std::fabs(prev->x - r.px) < 16 && std::fabs(prev->y - r.py) < 16;
      if (over_paddle)
        either = true;
      else
        lost = 1;
    }
  } else {
    cleared = prev->in_play - r.in_play;
    if (cleared > 1) fail("more than one brick in one frame");
    lost = AtServe(r) && !AtServe(*prev);
  }
  long change = r.score - prev->score;
  long expected = 100 * cleared - 125 * lost;
  if (either && (change == 0 || change == -125)) {
    t.undecided++;
    lost = change == -125;
  } else if (change != expected) {
    fail("score changed by " + std::to_string(change) + ", expected " + std::to_string(expected));
  }
  t.cleared += cleared;
  t.lost += lost;
  if (r.score - t.first_score != 100 * t.cleared - 125 * t.lost) fail("score bookkeeping");
}

// Column positions by name from the header line.
struct Columns {
  std::map<std::string, size_t> at;
  bool Parse(const std::string& header) {
    std::istringstream words(header);
    size_t i = 0;
    for (std::string w; std::getline(words, w, '\t');) at[w] = i++;
    for (const char* name :
         {"frame", "dt2", "ball_x", "ball_y", "ball_z", "ball_dx", "ball_dy", "ball_dz", "score",
          "pause", "comp", "paddle_x", "paddle_y", "in_play", "fading"})
      if (!at.count(name)) return false;
    return true;
  }
  Row Read(const std::string& line) const {
    std::vector<std::string> v;
    std::istringstream words(line);
    for (std::string w; std::getline(words, w, '\t');) v.push_back(w);
    v.resize(at.size());
    auto d = [&](const char* name) { return std::strtod(v[at.at(name)].c_str(), nullptr); };
    auto l = [&](const char* name) { return std::strtol(v[at.at(name)].c_str(), nullptr, 10); };
    Row r;
    r.frame = l("frame");
    r.score = l("score");
    r.pause = (int)l("pause");
    r.comp = (int)l("comp");
    r.in_play = (int)l("in_play");
    r.fading = (int)l("fading");
    r.dt2 = d("dt2");
    r.x = d("ball_x");
    r.y = d("ball_y");
    r.z = d("ball_z");
    r.dx = d("ball_dx");
    r.dy = d("ball_dy");
    r.dz = d("ball_dz");
    r.px = d("paddle_x");
    r.py = d("paddle_y");
    return r;
  }
};

TEST(Soak, AnAutoPlayGameKeepsItsInvariantsAndItsMemory) {
  const long frames = SoakFrames();
  const Arena arena = GameArena();

  char folder[] = "/tmp/qtx_soak_XXXXXX";
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::ofstream(dir + "/input.txt") << SoakScript(frames);
  const std::string pipe = dir + "/trace.pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);

  auto started = std::chrono::steady_clock::now();
  pid_t game = fork();
  if (game == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    // Under the address sanitizer freed blocks are held back in a
    // quarantine, which grows until it is full: a small one is full well
    // before the warm-up ends. Options given in the environment come later
    // and win.
    std::string asan = "quarantine_size_mb=1";
    if (const char* old = std::getenv("ASAN_OPTIONS")) asan += std::string(":") + old;
    setenv("ASAN_OPTIONS", asan.c_str(), 1);
    const std::string n = std::to_string(frames), ms = std::to_string(kFrameMs);
    execl(QTX_BINARY, QTX_BINARY, "--headless", "--seed", "7", "--frame-ms", ms.c_str(), "--frames",
          n.c_str(), "--input", "input.txt", "--trace", "trace.pipe", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);

  std::ifstream trace(pipe);
  std::string line;
  Columns columns;
  ASSERT_TRUE(std::getline(trace, line) && columns.Parse(line)) << "no trace header: " << line;
  Tally tally;
  Row prev, row;
  bool first = true;
  const long first_frame = 100, warm = frames / 3;
  long rss_first = -1, rss_start = -1, rss_late = -1, late_frame = 0;
  while (std::getline(trace, line)) {
    row = columns.Read(line);
    CheckRow(arena, first ? nullptr : &prev, row, tally);
    first = false;
    prev = row;
    if (row.frame == first_frame) rss_first = ResidentKb(game);
    if (row.frame == warm) rss_start = ResidentKb(game);
    // The last reading shortly before the end, while the game surely runs.
    if (row.frame >= frames - std::max(1L, frames / 100) && rss_late < 0) {
      rss_late = ResidentKb(game);
      late_frame = row.frame;
    }
  }
  int status = 0;
  waitpid(game, &status, 0);
  double seconds =
      std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  std::system(("rm -rf '" + dir + "'").c_str());

  std::printf(
      "soak: %ld frames in %.1f s (%.0f frames/s); %ld bricks cleared, %ld balls lost, "
      "%ld fields rebuilt, %ld frames taken either way; final score %ld; resident "
      "memory %ld kB at frame %ld, %ld kB at frame %ld, %ld kB at frame %ld\n",
      tally.rows, seconds, tally.rows / seconds, tally.cleared, tally.lost, tally.restarts,
      tally.undecided, prev.score, rss_first, first_frame, rss_start, warm, rss_late, late_frame);
  RecordProperty("frames", std::to_string(tally.rows));
  RecordProperty("rss_start_kb", std::to_string(rss_start));
  RecordProperty("rss_end_kb", std::to_string(rss_late));

  ASSERT_TRUE(WIFEXITED(status)) << "the game was ended by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(tally.fault, "");
  EXPECT_EQ(tally.rows, frames + 1) << "one trace line for each pass and the closing one";
  EXPECT_GT(tally.cleared, 0);
  EXPECT_GT(tally.lost, 0) << "the standing paddle lets balls through";
  ASSERT_GT(rss_start, 0);
  ASSERT_GT(rss_late, 0);
  // Nothing accumulates from frame to frame: what the game holds after the
  // warm-up is what it holds at the end, give or take a few pages.
  EXPECT_LE(rss_late, rss_start + std::max(1024L, rss_start / 50))
      << "resident memory grew from " << rss_start << " kB to " << rss_late << " kB";
}

}  // namespace
