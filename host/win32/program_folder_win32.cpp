// The running program's folder on Windows, as the system tells it.
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>

#include "host/host.h"

// In the process's code page, as the rest of the program opens files.
std::string ProgramFolder(void) {
  std::vector<char> path(32768);
  DWORD length = GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
  if (length == 0 || length >= path.size()) return "";
  std::string exe(path.data(), length);
  size_t separator = exe.find_last_of("\\/");
  return separator == std::string::npos ? "" : exe.substr(0, separator);
}
