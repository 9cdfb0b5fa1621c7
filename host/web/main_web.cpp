// The browser's entry: the program's own main (shell/main.cpp, built here
// under the name GameMain) and then exit with its code. A main that has
// waited for the page (Asyncify) returns to nobody that would end the run,
// so the page would never learn that it ended.
#include <cstdlib>

int GameMain(int argc, char** argv);

int main(int argc, char** argv) { std::exit(GameMain(argc, argv)); }
