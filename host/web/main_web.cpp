// The browser's entry: the program's own main (shell/main.cpp, built here
// under the name GameMain), then exit with its code. A main that has
// waited for the page (Asyncify) returns to nobody that would end the run,
// so the page would never learn that it ended. The page learns, too, how
// many threads drew (Module.qtxDrawingThreads).
#include <emscripten.h>
#include <sys/stat.h>

#include <cstdlib>

#include "board/board.h"

int GameMain(int argc, char** argv);

int main(int argc, char** argv) {
  // Emscripten's process starts with a mask of 0777, so that every file
  // made would have no permission at all and could not be read back; a
  // desktop's usual mask instead.
  umask(022);
  int code = GameMain(argc, argv);
  EM_ASM({ Module.qtxDrawingThreads = $0; }, BoardThreadsThatDrew());
  std::exit(code);
}
