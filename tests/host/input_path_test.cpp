// The one way of an input, in memory: from a back-end through the message
// pump to the window procedure and onto the tape, and from the demo
// recorded so back to the window procedure alike.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <string>
#include <vector>

#include "events/tape.h"
#include "host/backend.h"
#include "host/clock.h"
#include "host/host.h"
#include "host/window_api.h"
#include "host/window_layer.h"
#include "tests/read_file.h"
#include "tests/split_lines.h"

namespace {

// What the back-end under test reports: one event at its first pump, and
// the window system gone from the pump `lost_at` on (-1: never).
InputEvent g_reported;
int g_pumps = 0;
int g_lostAt = -1;
void PumpReported(int, std::vector<InputEvent>& events) {
  if (g_pumps++ == 0) events.push_back(g_reported);
}
bool LostFromPump(std::string& why) {
  why = "the window system went away";
  return g_lostAt >= 0 && g_pumps > g_lostAt;
}

std::vector<LPARAM> g_sizes;  // the WM_SIZE messages the window procedure got
int g_homes = 0;              // and the home messages
LRESULT Procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_SIZE) g_sizes.push_back(lparam);
  if (message == WM_APP_HOME) g_homes++;
  if (message == WM_DESTROY) PostQuitMessage(0);
  return DefWindowProcA(hwnd, message, wparam, lparam);
}

class InputPath : public ::testing::Test {
 protected:
  void SetUp() override {
    g_platformConfig = PlatformConfig();
    g_platformConfig.headless = true;
    InputTape().Clear();
    std::string error;
    ASSERT_TRUE(PlatformStart(error)) << error;
    qrt::SetVirtualClock(20);
    backend_ = HeadlessBackend();
    backend_.pump_events = PumpReported;
    backend_.lost = LostFromPump;
    g_pumps = 0;
    g_lostAt = -1;
    g_reported = InputEvent();
    char path[] = "/tmp/qtx_input_path_XXXXXX";
    int fd = mkstemp(path);
    ASSERT_GE(fd, 0);
    close(fd);
    demo_ = path;
  }
  void TearDown() override {
    InputTape().StopRecording();
    InputTape().Clear();
    UseBackendForTests(nullptr);
    std::string error;
    PlatformStart(error);  // forgets the fault of a window system that went away
    qrt::SetVirtualClock(-1);
    g_platformConfig = PlatformConfig();
    unlink(demo_.c_str());
  }

  // The game's loop on a new window of `backend` (the headless one when
  // null): a pass of the message pump, then a frame that reads the clock,
  // until the quit. The frames run.
  static int RunWindow(const Backend* backend, int most_frames) {
    UseBackendForTests(backend);
    WNDCLASSEX wc = {};
    wc.lpfnWndProc = Procedure;
    RegisterClassExA(&wc);
    HWND window =
        CreateWindowExA(0, "test", "test", 0, 0, 0, 640, 480, nullptr, nullptr, nullptr, nullptr);
    EXPECT_NE(window, nullptr);
    ShowWindow(window, SW_SHOWNORMAL);
    g_sizes.clear();  // those of the showing
    qrt::clock();
    int frames = 0;
    MSG msg;
    while (frames < most_frames) {
      if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) break;
        DispatchMessageA(&msg);
      }
      qrt::clock();
      frames++;
    }
    DestroyWindow(window);
    UseBackendForTests(nullptr);
    return frames;
  }

  // Records a run on the back-end under test, then replays its demo
  // headless; the lines of the demo.
  std::vector<std::string> RecordAndReplay(int most_frames, int& recorded, int& replayed) {
    std::string error;
    EXPECT_TRUE(InputTape().StartRecording(demo_, 1, "test", error)) << error;
    recorded = RunWindow(&backend_, most_frames);
    recorded_sizes_ = g_sizes;
    EXPECT_TRUE(InputTape().StopRecording());
    g_platformConfig.close_after_frames = -1;  // the demo holds the close
    EXPECT_TRUE(PlatformStart(error)) << error;  // a run of its own, without the fault
    const std::string text = ReadFile(demo_);
    EXPECT_TRUE(InputTape().Load(text, demo_, error)) << error << "\n" << text;
    replayed = RunWindow(nullptr, most_frames);
    return SplitLines(text);
  }

  Backend backend_;
  std::string demo_;
  std::vector<LPARAM> recorded_sizes_;
};

// Every back-end's size goes through the one pump, which keeps it within
// what a demo's line holds: the demo reads back.
TEST_F(InputPath, ASizeLargerThanALineHoldsIsTakenAndRecordedAtTheLargest) {
  g_reported.kind = EventKind::kSize;
  g_reported.x = 9000;
  g_reported.y = 2000;
  g_platformConfig.close_after_frames = 4;
  int recorded = 0, replayed = 0;
  const std::vector<std::string> lines = RecordAndReplay(50, recorded, replayed);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "0 size 8192 2000"), lines.end());
  ASSERT_EQ(recorded_sizes_.size(), 1u);
  EXPECT_EQ(recorded_sizes_[0], PackWords(8192, 2000)) << "the game took the size written";
  EXPECT_EQ(g_sizes, recorded_sizes_) << "the replay gives the game the same size";
  EXPECT_EQ(replayed, recorded);
}

// H pressed in the window is the key and, after it, the camera's home
// input, each a line of the demo; the replay takes the home from its line
// (an H key line alone, as demos of earlier versions hold it, is only
// the key).
TEST_F(InputPath, HInTheWindowIsRecordedAsTheKeyAndTheHomeInput) {
  g_reported.kind = EventKind::kKey;
  g_reported.code = 'H';
  g_reported.down = true;
  g_platformConfig.close_after_frames = 4;
  g_homes = 0;
  int recorded = 0, replayed = 0;
  const std::vector<std::string> lines = RecordAndReplay(50, recorded, replayed);
  const auto key = std::find(lines.begin(), lines.end(), "0 key down H");
  ASSERT_NE(key, lines.end());
  ASSERT_NE(key + 1, lines.end());
  EXPECT_EQ(*(key + 1), "0 home");
  EXPECT_EQ(g_homes, 2) << "one home message in the run and one in its replay";
  EXPECT_EQ(replayed, recorded);
}

// A window system that goes away ends the run in a pump, before its frame:
// the demo's replay ends in that pump too, not a frame or two later.
TEST_F(InputPath, ADemoOfARunWhoseWindowSystemWentAwayEndsWhereTheRunEnded) {
  g_reported.kind = EventKind::kKey;
  g_reported.code = 'P';
  g_reported.down = true;
  g_lostAt = 3;
  int recorded = 0, replayed = 0;
  const std::vector<std::string> lines = RecordAndReplay(50, recorded, replayed);
  EXPECT_EQ(recorded, 3) << "frames 0, 1 and 2";
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "2 clock 60") << "the last whole frame's reading";
  EXPECT_EQ(lines.back(), "3 close") << "the pump that found the window system gone";
  EXPECT_EQ(replayed, recorded);
}

}  // namespace
