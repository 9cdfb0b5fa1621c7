// The mouse in the real window: a virtual X display, the pointer moved and
// clicked as a player would, the game's trace read afterwards.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/xvfb_fixture.h"

namespace {

using xvfb_test::Wait;

// The first row is the header. A file that cannot be opened gives no rows at all, which the test's
// row count check catches. Empty cells between tabs are kept, but one after the last tab is lost,
// since getline finds nothing left to read there.
std::vector<std::vector<std::string>> ReadTrace(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::vector<std::string>> rows;
  for (std::string line; std::getline(in, line);) {
    std::vector<std::string> row;
    std::istringstream words(line);
    for (std::string word; std::getline(words, word, '\t');) row.push_back(word);
    rows.push_back(row);
  }
  return rows;
}

TEST(ControlsWindow, ThePointerSteersThePaddleAndTheRightButtonTheCamera) {
  if (!xvfb_test::OnPath("Xvfb") || !xvfb_test::OnPath("xdotool"))
    GTEST_SKIP() << "needs Xvfb and xdotool";
  xvfb_test::Display display;
  ASSERT_FALSE(display.name().empty()) << "the virtual display did not start";

  char folder[] = "/tmp/qtx_window_XXXXXX";
  // mkdtemp writes the folder's real name over the X's, so the array must be writable and `dir` is
  // copied from it only afterwards.
  ASSERT_NE(mkdtemp(folder), nullptr);
  const std::string dir = folder;
  std::ofstream(dir + "/input.txt") << "2 key down p\n3 key up p\n";  // leave the pause

  pid_t game = fork();
  // The child leaves with _exit, so a failed start never runs on into the rest of the test or
  // flushes the parent's buffers a second time.
  if (game == 0) {
    if (chdir(dir.c_str()) != 0) _exit(126);
    setenv("DISPLAY", display.name().c_str(), 1);
    if (!freopen("output.txt", "w", stdout)) _exit(126);
    dup2(1, 2);
    execl(QTX_BINARY, QTX_BINARY, "--frames", "3000", "--seed", "1", "--input", "input.txt",
          "--trace", "trace.tsv", static_cast<char*>(nullptr));
    _exit(127);
  }
  ASSERT_GT(game, 0);

  bool shown = false, ended = false;
  int status = 0;
  // Up to 200 tries, 100 ms apart. With WNOHANG waitpid gives 0 while the game runs; once it has
  // given the pid the child is reaped, so the later loop and the kill must both check `ended`
  // first.
  for (int i = 0; i < 200 && !shown && !ended; i++, Wait(100)) {
    shown = display.Xdotool("search --name Quibbletronix") == 0;
    ended = waitpid(game, &status, WNOHANG) == game;
  }
  const bool ended_early = ended;
  Wait(700);  // the pause is left in the first frames
  display.Xdotool("mousemove_relative -- 15 0");
  Wait(300);
  display.Xdotool("mousemove_relative -- 0 -10");
  Wait(300);
  display.Xdotool("mousedown 3");
  Wait(300);
  display.Xdotool("mousemove_relative -- 20 0");
  Wait(300);
  display.Xdotool("mouseup 3");
  Wait(300);
  display.Xdotool("key q");

  for (int i = 0; i < 100 && !ended; i++, Wait(100)) ended = waitpid(game, &status, WNOHANG) == game;
  if (!ended) {
    kill(game, SIGKILL);
    waitpid(game, &status, 0);
    ADD_FAILURE() << "the game did not end on Q";
  }

  auto rows = ReadTrace(dir + "/trace.tsv");
  std::ifstream log(dir + "/output.txt");
  std::stringstream output;
  output << log.rdbuf();
  // The folder goes only after the trace and output are read, and before the ASSERTs, which would
  // return and leave it behind.
  std::system(("rm -rf '" + dir + "'").c_str());
  SCOPED_TRACE(output.str().substr(0, 2000));
  EXPECT_TRUE(shown);
  EXPECT_FALSE(ended_early) << "the game ended before its window was seen";
  ASSERT_GE(rows.size(), 2u);
  const std::vector<std::string>& header = rows[0];
  auto column = [&](const char* name) {
    for (size_t i = 0; i < header.size(); i++)
      if (header[i] == name) return i;
    return header.size();
  };
  const std::vector<std::string>& last = rows.back();
  ASSERT_EQ(last.size(), header.size());
  EXPECT_EQ(std::stod(last[column("pause")]), 0);
  EXPECT_EQ(std::stod(last[column("paddle_x")]), 15) << "right by the pointer's 15 counts";
  EXPECT_EQ(std::stod(last[column("paddle_y")]), 10) << "pushed away: up";
  // The camera starts at yaw 45 and 20 counts turn it by 2 degrees. The paddle checks above also
  // show that those counts did not reach the paddle.
  EXPECT_EQ(std::stod(last[column("cam_yaw")]), 43) << "turned right with the right button";
}

}  // namespace
