// The world through the real program: a headless game with a fixed seed, a
// 16 ms virtual frame and scripted keys, read back from its per-frame trace.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/shell_run.h"

namespace {

// One trace: a row of numbers per frame, columns found by name.
struct Trace {
  std::map<std::string, int> column;
  std::vector<std::vector<double>> rows;
  std::vector<std::string> ballText;  // ball_x, ball_y, ball_z as written

  double at(size_t frame, const char* name) const {
    auto c = column.find(name);
    if (c == column.end()) {
      ADD_FAILURE() << "the trace has no column " << name;
      return NAN;
    }
    return rows[frame][c->second];
  }
  // The ball stands at its serve point: a new serve or a new field.
  bool AtServePoint(size_t frame) const {
    return ballText[frame] == "0.000000 0.000000 -40.000000";
  }
};

Trace ParseTrace(std::istream& in) {
  Trace t;
  std::string line;
  if (!std::getline(in, line)) return t;
  std::istringstream head(line);
  int n = 0;
  for (std::string word; std::getline(head, word, '\t');) t.column[word] = n++;
  const int bx = t.column.count("ball_x") ? t.column["ball_x"] : -1;
  while (std::getline(in, line)) {
    std::vector<double> row;
    std::string ball;
    const char* p = line.c_str();
    for (int c = 0; c < n; c++) {
      char* end;
      row.push_back(std::strtod(p, &end));
      if (c >= bx && c < bx + 3) ball += (ball.empty() ? "" : " ") + std::string(p, (const char*)end);
      p = *end ? end + 1 : end;
    }
    t.rows.push_back(row);
    t.ballText.push_back(ball);
  }
  return t;
}

// Runs the game headless in a fresh folder (it writes a diagnostic file in
// its working directory) for the given number of frames.
Trace RunGame(const std::string& script, long frames, unsigned seed = 1) {
  Trace trace;
  const std::string dir = shell_test::MakeFolder();
  if (dir.empty()) {
    ADD_FAILURE() << "no temporary folder";
    return trace;
  }
  std::ofstream(dir + "/input.txt") << script;
  const std::string options = "--headless --frame-ms 16 --seed " + std::to_string(seed) +
                              " --frames " + std::to_string(frames) +
                              " --input input.txt --trace trace.tsv";
  EXPECT_EQ(shell_test::RunProgram(dir, options).code, 0) << options;
  std::ifstream in(dir + "/trace.tsv");
  trace = ParseTrace(in);
  shell_test::RemoveFolder(dir);
  EXPECT_GE(trace.rows.size(), (size_t)frames);
  return trace;
}

// Presses and releases a key: down at the frame given, up at the next.
std::string Press(const char* key, long frame) {
  return std::to_string(frame) + " key down " + key + "\n" + std::to_string(frame + 1) +
         " key up " + key + "\n";
}

const std::string kUnpause = Press("P", 0);
const std::string kAutoPlay = kUnpause + Press("C", 2);

double Speed(const Trace& t, size_t f) {
  double x = t.at(f, "ball_dx"), y = t.at(f, "ball_dy"), z = t.at(f, "ball_dz");
  return std::sqrt(x * x + y * y + z * z);
}

bool SameVelocity(const Trace& t, size_t f) {
  for (const char* c : {"ball_dx", "ball_dy", "ball_dz"})
    if (t.at(f, c) != t.at(f - 1, c)) return false;
  return true;
}

// What the frame's ball step made of the previous frame's row.
double Stepped(const Trace& t, size_t f, const char* pos, const char* vel) {
  return t.at(f - 1, pos) + t.at(f - 1, vel) * t.at(f - 1, "dt2");
}

// Bookkeeping of a whole game: the score moves only by 100 for each brick
// that leaves play and by -125 for each lost ball, at most one brick leaves
// per frame, the ball stays inside the walls, and nothing is NaN. Counts
// the bricks cleared, the balls lost and the new fields.
struct Books {
  long cleared = 0, lost = 0, newFields = 0;
};

void CheckBooks(const Trace& t, Books& books) {
  books = Books();
  for (size_t f = 0; f < t.rows.size(); f++) {
    for (double v : t.rows[f]) ASSERT_TRUE(std::isfinite(v)) << "frame " << f;
    // The walls put the ball back last, so its centre always ends a frame
    // at least a radius inside them (the low z wall serves it instead).
    ASSERT_LE(std::fabs(t.at(f, "ball_x")), 56.0) << "frame " << f;
    ASSERT_LE(std::fabs(t.at(f, "ball_y")), 56.0) << "frame " << f;
    ASSERT_LE(t.at(f, "ball_z"), 56.0) << "frame " << f;
    ASSERT_GE(t.at(f, "ball_z"), -136.0) << "frame " << f;
    if (f == 0) {
      ASSERT_EQ(t.at(f, "score"), 0);
      continue;
    }
    const double inPlay = t.at(f, "in_play"), before = t.at(f - 1, "in_play");
    const double gained = t.at(f, "score") - t.at(f - 1, "score");
    if (inPlay > before) {
      // A new field is only asked for once the last one has emptied and
      // faded; the ball of the new field is served from the start.
      ASSERT_EQ(inPlay, 144) << "frame " << f;
      ASSERT_EQ(before, 0) << "frame " << f;
      ASSERT_EQ(t.at(f - 1, "fading"), 0) << "frame " << f;
      ASSERT_TRUE(t.AtServePoint(f)) << "frame " << f;
      ASSERT_EQ(gained, 0) << "frame " << f;
      books.newFields++;
      continue;
    }
    const long cleared = (long)(before - inPlay);
    ASSERT_LE(cleared, 1) << "frame " << f;
    const long lost = t.AtServePoint(f) && !t.AtServePoint(f - 1) ? 1 : 0;
    if (lost) {
      ASSERT_NEAR(Speed(t, f), 60, 1e-3) << "frame " << f;
    }
    ASSERT_EQ(gained, 100 * cleared - 125 * lost) << "frame " << f;
    books.cleared += cleared;
    books.lost += lost;
  }
  EXPECT_EQ(t.at(t.rows.size() - 1, "score"), 100 * books.cleared - 125 * books.lost);
}

TEST(WorldEndToEnd, BallMovesByItsVelocityTimesThePreviousFrame) {
  Trace t = RunGame(kUnpause, 300);
  ASSERT_GE(t.rows.size(), 300u);
  // Frame 0 is paused until its P is answered at the end of the frame.
  EXPECT_TRUE(t.AtServePoint(0));
  EXPECT_EQ(t.at(0, "pause"), 0);
  int moved = 0;
  for (size_t f = 1; f < 300; f++) {
    EXPECT_NEAR(t.at(f - 1, "dt2"), 0.016, 1e-6);
    if (!SameVelocity(t, f)) continue;  // a bounce or a serve
    for (int a = 0; a < 3; a++) {
      const char* pos[] = {"ball_x", "ball_y", "ball_z"};
      const char* vel[] = {"ball_dx", "ball_dy", "ball_dz"};
      EXPECT_NEAR(t.at(f, pos[a]), Stepped(t, f, pos[a], vel[a]), 2e-5) << "frame " << f;
    }
    moved++;
  }
  EXPECT_GT(moved, 250);
}

TEST(WorldEndToEnd, StaysPutWhilePaused) {
  Trace t = RunGame("", 100);
  for (size_t f = 0; f < t.rows.size(); f++) {
    EXPECT_TRUE(t.AtServePoint(f)) << "frame " << f;
    EXPECT_EQ(t.at(f, "in_play"), 144);
  }
}

TEST(WorldEndToEnd, AutoPlayKeepsThePaddleUnderTheBall) {
  Trace t = RunGame(kAutoPlay, 400);
  ASSERT_GE(t.rows.size(), 400u);
  for (size_t f = 0; f <= 2; f++) {
    EXPECT_EQ(t.at(f, "paddle_x"), 0);
    EXPECT_EQ(t.at(f, "paddle_y"), 0);
  }
  EXPECT_EQ(t.at(2, "comp"), 1);
  // The paddle is put where the ball step took the ball, before the
  // collision step answers any contact.
  for (size_t f = 3; f < 400; f++) {
    EXPECT_NEAR(t.at(f, "paddle_x"), Stepped(t, f, "ball_x", "ball_dx"), 2e-5) << f;
    EXPECT_NEAR(t.at(f, "paddle_y"), Stepped(t, f, "ball_y", "ball_dy"), 2e-5) << f;
    EXPECT_GE(t.at(f, "score"), t.at(f - 1, "score")) << "ball lost at frame " << f;
  }
}

TEST(WorldEndToEnd, KnockOutClearsEveryBrickWithoutScoreThenANewFieldComes) {
  const long e = 10;  // before the ball reaches the bricks
  Trace t = RunGame(kAutoPlay + Press("E", e), 200);
  ASSERT_GE(t.rows.size(), 200u);
  ASSERT_EQ(t.at(e - 1, "in_play"), 144);
  ASSERT_EQ(t.at(e - 1, "fading"), 0);
  EXPECT_EQ(t.at(e, "in_play"), 0);
  EXPECT_EQ(t.at(e, "fading"), 144);
  // The knocked-out field fades out first, then the field is rebuilt in the
  // frame after the last brick has gone.
  size_t rebuilt = e;
  while (rebuilt < t.rows.size() && t.at(rebuilt, "in_play") == 0) rebuilt++;
  ASSERT_LT(rebuilt, t.rows.size()) << "no new field";
  EXPECT_EQ(t.at(rebuilt, "in_play"), 144);
  EXPECT_EQ(t.at(rebuilt - 1, "fading"), 0);
  EXPECT_GT(t.at(rebuilt - 2, "fading"), 0);
  EXPECT_TRUE(t.AtServePoint(rebuilt));
  for (size_t f = e; f <= rebuilt; f++)
    EXPECT_EQ(t.at(f, "score"), t.at(e - 1, "score")) << "frame " << f;
}

TEST(WorldEndToEnd, RestartKeyRebuildsTheFieldAndKeepsTheScore) {
  const long s = 300;
  Trace t = RunGame(kAutoPlay + Press("S", s), s + 10);
  ASSERT_GT(t.rows.size(), (size_t)s);
  ASSERT_LT(t.at(s - 1, "in_play"), 144);
  ASSERT_GT(t.at(s - 1, "score"), 0);
  EXPECT_EQ(t.at(s, "in_play"), 144);
  EXPECT_EQ(t.at(s, "fading"), 0);
  EXPECT_EQ(t.at(s, "score"), t.at(s - 1, "score"));
  EXPECT_TRUE(t.AtServePoint(s));
  EXPECT_GE(t.at(s, "ball_dz"), 0);
  EXPECT_NEAR(Speed(t, s), 60, 1e-3);
  EXPECT_EQ(t.at(s, "paddle_x"), 0);
  EXPECT_EQ(t.at(s, "paddle_y"), 0);
  EXPECT_EQ(t.at(s, "pause"), 0);
  EXPECT_EQ(t.at(s, "comp"), 1);
}

// A long game, auto-play on for 4000 frames and off for 1000 in turn, so
// that balls are lost too. Every frame is drawn, so the default length is
// kept to a few seconds; QTX_WORLD_LONG_FRAMES=200000 makes it a soak.
TEST(WorldEndToEnd, LongGameKeepsTheBooks) {
  long frames = 5000;
  if (const char* n = std::getenv("QTX_WORLD_LONG_FRAMES")) frames = std::atol(n);
  std::string script = kAutoPlay;
  for (long f = 4000; f < frames; f += 5000) script += Press("C", f) + Press("C", f + 1000);
  Trace t = RunGame(script, frames, 7);
  ASSERT_GE(t.rows.size(), (size_t)frames);
  Books books;
  ASSERT_NO_FATAL_FAILURE(CheckBooks(t, books));
  EXPECT_GT(books.cleared, 0);
  if (frames >= 5000) {
    EXPECT_GT(books.lost, 0);
  }
  std::printf("%ld frames: %ld bricks cleared, %ld balls lost, %ld new fields, score %.0f\n",
              frames, books.cleared, books.lost, books.newFields,
              t.at(t.rows.size() - 1, "score"));
}

}  // namespace
