// The browser's entry: the program's own main (shell/main.cpp, built here
// under the name GameMain), then exit with its code. A main that has
// waited for the page (Asyncify) returns to nobody that would end the run,
// so the page would never learn that it ended.
#include <sys/stat.h>

#include <cstdlib>

int GameMain(int argc, char** argv);

int main(int argc, char** argv) {
  // Emscripten's process starts with a mask of 0777, so that every file
  // made would have no permission at all and could not be read back; a
  // desktop's usual mask instead.
  umask(022);
  std::exit(GameMain(argc, argv));
}
