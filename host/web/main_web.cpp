// The browser's entry: the program's own main (shell/main.cpp, built here
// under the name GameMain), then exit with its code. A main that has
// waited for the page (Asyncify) returns to nobody that would end the run,
// so the page would never learn that it ended. The page learns, too, how
// many threads drew (Module.qtxDrawingThreads) and the game's score at its
// end (Module.qtxScore), which its end notice shows.
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <new>

#include "board/board.h"

int GameMain(int argc, char** argv);
extern long Score;  // the game's own, as GameMain is

namespace {
// The module's memory grows to 4 GB and no further (CMakeLists.txt): a run
// that needs more (a script of the largest size the reader takes, of the
// shortest lines) ends saying so, where the page could otherwise tell only
// "Aborted()". It waits for nothing, as operator new must not.
[[noreturn]] void OutOfMemory() {
  std::fputs("quibbletronix: out of memory: the page's memory ends at 4 GB\n", stderr);
  std::exit(1);
}

// At the exit, however the game ends (its Q leaves by std::exit).
void TellThePage() {
  EM_ASM({ Module.qtxDrawingThreads = $0; Module.qtxScore = $1; }, BoardThreadsThatDrew(), Score);
}
}  // namespace

int main(int argc, char** argv) {
  // Emscripten's process starts with a mask of 0777, so that every file
  // made would have no permission at all and could not be read back; a
  // desktop's usual mask instead.
  umask(022);
  std::set_new_handler(OutOfMemory);
  std::atexit(TellThePage);
  std::exit(GameMain(argc, argv));
}
