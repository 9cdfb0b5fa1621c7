// The journal in memory: the events of the scripted input reach the game
// in their frames and, within a frame, in the order of the file; the demo
// writer writes the buttons held at a focus-in when its own lines would
// tell the reader otherwise.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "events/grammar.h"
#include "events/journal.h"
#include "tests/shell_run.h"

namespace {

std::vector<InputEvent> g_taken;
bool TakeAll(InputEvent& event) {
  g_taken.push_back(event);
  return true;
}

// The journal with a sink that takes every event; forgotten afterwards.
class Journal : public ::testing::Test {
 protected:
  void SetUp() override {
    g_taken.clear();
    SetInputSink(TakeAll);
    RestartFrames();
  }
  void TearDown() override {
    StopRecording();
    ClearScript();
    SetInputSink(nullptr);
    RestartFrames();
  }
  // The lines of a demo recorded from `events`, each put in at its frame,
  // without the head (its comment and seed lines).
  static std::vector<std::string> Recorded(const std::vector<InputEvent>& events) {
    char path[] = "/tmp/qtx_journal_XXXXXX";
    int fd = mkstemp(path);
    if (fd < 0) return {};
    close(fd);
    std::string error;
    EXPECT_TRUE(StartRecording(path, 1, "test", error)) << error;
    for (const InputEvent& e : events) {
      BeginInputFrame(e.frame);
      PutInput(e);
      EndInputFrame();
    }
    EXPECT_TRUE(StopRecording());
    std::vector<std::string> lines = SplitLines(shell_test::ReadFile(path));
    unlink(path);
    return std::vector<std::string>(lines.begin() + 3, lines.end());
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
};

TEST_F(Journal, TheLinesOfOneFrameReachTheGameInTheOrderOfTheFile) {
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
  ASSERT_TRUE(ParseScript(script, "mixed.txt", error)) << error;
  for (long frame = 0; frame < 3; frame++) {
    g_taken.clear();
    BeginInputFrame(frame);
    ASSERT_EQ(g_taken.size(), expected[frame].size()) << "frame " << frame;
    for (size_t i = 0; i < g_taken.size(); i++) {
      EXPECT_EQ(g_taken[i].frame, frame);
      EXPECT_EQ(g_taken[i].code, expected[frame][i].second)
          << "frame " << frame << ", the line " << expected[frame][i].first << " of the file";
      EXPECT_EQ(g_taken[i].down, expected[frame][i].first % 2 == 0);
    }
  }
}

TEST_F(Journal, AFocusInNamesTheButtonsHeldWhenTheLinesBeforeItHoldOthers) {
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
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    std::string error;
    ASSERT_TRUE(ParseScript(text, "demo.txt", error)) << error;
    g_taken.clear();
    BeginInputFrame(5);
    ASSERT_FALSE(g_taken.empty());
    EXPECT_EQ(g_taken.back().kind, EventKind::kFocus);
    EXPECT_EQ(g_taken.back().held, c.held) << c.line;
  }
}

// What the writer writes, the reader reads: pointer motion summed in a
// frame stays within a line's bound, split over lines of the same frame
// that the device gathers alike; a position far off is written as the
// message's signed words.
TEST_F(Journal, WhatTheWriterWritesTheReaderReads) {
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
  std::vector<std::string> lines = Recorded(events);
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  std::string error;
  ASSERT_TRUE(ParseScript(text, "demo.txt", error)) << error << "\n" << text;
  g_taken.clear();
  BeginInputFrame(6);
  long x = 0, y = 0;
  for (const InputEvent& e : g_taken) {
    if (e.kind != EventKind::kMotion) continue;
    EXPECT_EQ(e.frame, 4);
    x += e.x;
    y += e.y;
  }
  EXPECT_EQ(x, 1700000);
  EXPECT_EQ(y, -1700000);
  ASSERT_FALSE(g_taken.empty());
  EXPECT_EQ(g_taken.back().kind, EventKind::kMove);
  EXPECT_EQ(g_taken.back().x, 25536);
  EXPECT_EQ(g_taken.back().y, 4464);
}

}  // namespace
