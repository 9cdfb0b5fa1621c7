// The running program's folder, as each system tells it.
#include "host/program_folder.h"

#ifdef _WIN32
#include <windows.h>

// In the process's code page, as the rest of the program opens files.
std::string ProgramFolder(void) {
  char path[32768];
  DWORD length = GetModuleFileNameA(nullptr, path, sizeof path);
  if (length == 0 || length >= sizeof path) return "";
  std::string exe(path, length);
  return exe.substr(0, exe.find_last_of("\\/"));
}
#else
#include <unistd.h>

std::string ProgramFolder(void) {
  char path[4096];
  ssize_t length = readlink("/proc/self/exe", path, sizeof path - 1);
  if (length <= 0) return "";
  std::string exe(path, static_cast<size_t>(length));
  return exe.substr(0, exe.rfind('/'));
}
#endif
