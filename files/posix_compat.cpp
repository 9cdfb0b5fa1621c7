// The POSIX calls the files room uses that MinGW's C runtime lacks, made of
// Windows' own, and the two calls that differ by system (files/posix_compat.h).
#include "files/posix_compat.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <direct.h>
#include <io.h>
#include <windows.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <cstring>

int fcntl(int fd, int command, ...) {
  if (command == F_GETFD && _get_osfhandle(fd) == -1) {
    errno = EBADF;
    return -1;
  }
  return 0;
}

int lstat(const char* path, struct stat* status) { return stat(path, status); }

ssize_t readlink(const char*, char*, size_t) {
  errno = EINVAL;
  return -1;
}

char* realpath(const char* path, char* resolved) {
  if (resolved) return nullptr;  // only the malloc'd form is used
  char* full = _fullpath(nullptr, path, 0);
  if (!full) return nullptr;
  for (char* c = full; *c; c++)
    if (*c == '\\') *c = '/';
  return full;
}

int mkostemp(char* path_template, int) {
  int fd = mkstemp(path_template);
  if (fd >= 0) _setmode(fd, _O_BINARY);
  return fd;
}

int fchmod(int, mode_t) { return 0; }

int fsync(int fd) { return _commit(fd); }

int mkdir(const char* path, mode_t) { return _mkdir(path); }

namespace files {

int RenameOver(const char* from, const char* to) {
  if (MoveFileExA(from, to, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) return 0;
  errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
  return -1;
}

bool FileNumber(const char* path, uint64_t& volume, uint64_t& number) {
  // A folder opens only with backup semantics; nothing is read or changed.
  HANDLE file = CreateFileA(path, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                            nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
  if (file == INVALID_HANDLE_VALUE) return false;
  BY_HANDLE_FILE_INFORMATION info;
  bool known = GetFileInformationByHandle(file, &info);
  CloseHandle(file);
  if (!known) return false;
  volume = info.dwVolumeSerialNumber;
  number = static_cast<uint64_t>(info.nFileIndexHigh) << 32 | info.nFileIndexLow;
  return true;
}

}  // namespace files

#else

namespace files {
int RenameOver(const char* from, const char* to) { return std::rename(from, to); }
bool FileNumber(const char*, uint64_t&, uint64_t&) { return false; }
}  // namespace files

#endif
