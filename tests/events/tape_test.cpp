// The tape in memory: the events of the scripted input reach the game in
// their frames and, within a frame, in the order of the file; what the
// writer writes the reader reads back; the demo writer writes the buttons
// held at a focus-in when its own lines would tell the reader otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "events/grammar.h"
#include "events/tape.h"
#include "tests/shell_run.h"

namespace {

// A tape of the test's own, not the run's.
class TapeTest : public ::testing::Test {
 protected:
  // The lines of a demo recorded from `events` of the window system, each
  // brought within its line's bounds and taken at its frame as the host's
  // pump does, without the head (its comment and seed lines).
  std::vector<std::string> Recorded(const std::vector<InputEvent>& events) {
    char path[] = "/tmp/qtx_tape_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::string error;
    EXPECT_TRUE(tape_.StartRecording(path, 1, "test", error)) << error;
    for (const InputEvent& e : events) {
      InputEvent taken = e;
      KeepWithinLines(taken);
      tape_.EventsOf(e.frame);
      tape_.Record(taken);
      tape_.EndFrame();
    }
    EXPECT_TRUE(tape_.StopRecording());
    std::vector<std::string> lines = SplitLines(shell_test::ReadFile(path));
    unlink(path);
    return std::vector<std::string>(lines.begin() + 3, lines.end());
  }
  static std::string Text(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return text;
  }
  static InputEvent Event(EventKind kind, long frame, bool down = false, int code = 0,
                          unsigned held = 0) {
    InputEvent e;
    e.kind = kind;
    e.frame = frame;
    e.down = down;
    e.code = code;
    e.held = held;
    return e;
  }
  Tape tape_;
};

TEST_F(TapeTest, TheLinesOfOneFrameReachTheGameInTheOrderOfTheFile) {
  // Far more lines than a sort keeps in order by chance, the frames mixed.
  std::string script;
  std::vector<std::pair<long, int>> expected[3];  // per frame: (line, key)
  for (int line = 0; line < 120; line++) {
    long frame = (line * 7) % 3;
    int key = 'A' + line % 26;
    script += std::to_string(frame) + " key " + (line % 2 ? "up " : "down ") +
              std::string(1, static_cast<char>(key)) + "\n";
    expected[frame].emplace_back(line, key);
  }
  std::string error;
  ASSERT_TRUE(tape_.Load(script, "mixed.txt", error)) << error;
  for (long frame = 0; frame < 3; frame++) {
    const std::vector<InputEvent> taken = tape_.EventsOf(frame);
    ASSERT_EQ(taken.size(), expected[frame].size()) << "frame " << frame;
    for (size_t i = 0; i < taken.size(); i++) {
      EXPECT_EQ(taken[i].frame, frame);
      EXPECT_EQ(taken[i].code, expected[frame][i].second)
          << "frame " << frame << ", the line " << expected[frame][i].first << " of the file";
      EXPECT_EQ(taken[i].down, expected[frame][i].first % 2 == 0);
    }
  }
}

TEST_F(TapeTest, AFocusInNamesTheButtonsHeldWhenTheLinesBeforeItHoldOthers) {
  const unsigned kLeft = 1, kRight = 2, kX1 = 8;
  const struct {
    bool left_pressed_before;  // a "button down left" line before the focus loss
    unsigned held;             // the buttons down as the focus comes back
    const char* line;
  } cases[] = {
      {false, 0, "5 focus in"},
      {false, kRight, "5 focus in held right"},
      {false, kLeft | kX1, "5 focus in held left x1"},
      {true, kLeft, "5 focus in"},
      {true, 0, "5 focus in held none"},
      {true, kRight, "5 focus in held right"},
  };
  for (const auto& c : cases) {
    std::vector<InputEvent> events;
    if (c.left_pressed_before) events.push_back(Event(EventKind::kButton, 1, true, 0));
    events.push_back(Event(EventKind::kFocus, 3, false));
    events.push_back(Event(EventKind::kFocus, 5, true, 0, c.held));
    std::vector<std::string> lines = Recorded(events);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.line) << "held " << c.held;

    // What the writer wrote, the reader gives back: the same buttons.
    std::string error;
    ASSERT_TRUE(tape_.Load(Text(lines), "demo.txt", error)) << error;
    const std::vector<InputEvent> taken = tape_.EventsOf(5);
    ASSERT_FALSE(taken.empty());
    EXPECT_EQ(taken.back().kind, EventKind::kFocus);
    EXPECT_EQ(taken.back().held, c.held) << c.line;
  }
}

// What the writer writes, the reader reads: pointer motion summed in a
// frame stays within a line's bound, split over lines of the same frame
// that the device gathers alike; a position far off is written as the
// message's signed words.
TEST_F(TapeTest, WhatTheWriterWritesTheReaderReads) {
  std::vector<InputEvent> events;
  for (long x : {900000L, 900000L, 900000L, -1000000L}) {
    InputEvent motion = Event(EventKind::kMotion, 4);
    motion.x = x;
    motion.y = -x;
    events.push_back(motion);
  }
  InputEvent move = Event(EventKind::kMove, 6);
  move.x = -40000;  // its word: 25536
  move.y = 70000;   // its word: 4464
  events.push_back(move);
  InputEvent size = Event(EventKind::kSize, 6);
  size.x = 9000;  // more than a line holds: the largest size it holds
  size.y = 2000;
  events.push_back(size);
  std::vector<std::string> lines = Recorded(events);
  std::string error;
  ASSERT_TRUE(tape_.Load(Text(lines), "demo.txt", error)) << error << "\n" << Text(lines);
  const std::vector<InputEvent> taken = tape_.EventsOf(6);
  long x = 0, y = 0;
  for (const InputEvent& e : taken) {
    if (e.kind != EventKind::kMotion) continue;
    EXPECT_EQ(e.frame, 4);
    x += e.x;
    y += e.y;
  }
  EXPECT_EQ(x, 1700000);
  EXPECT_EQ(y, -1700000);
  ASSERT_GE(taken.size(), 2u);
  const InputEvent& moved = taken[taken.size() - 2];
  EXPECT_EQ(moved.kind, EventKind::kMove);
  EXPECT_EQ(moved.x, 25536);
  EXPECT_EQ(moved.y, 4464);
  EXPECT_EQ(taken.back().kind, EventKind::kSize);
  EXPECT_EQ(taken.back().x, kMaxSize);
  EXPECT_EQ(taken.back().y, 2000);
}

}  // namespace
