/*
 * Holds an exclusive lock on a whole file through one open descriptor: the lock lives as long as
 * the descriptor, so closing it is the unlock.
 */
#include "files/file_lock.h"

#include <cerrno>
#include <cstring>

#include "files/posix_compat.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <io.h>
#include <windows.h>
#else
#include <sys/file.h>
#endif

namespace files {

namespace {

// Waits for the lock of the whole file; 0, or -1 with errno.
int LockWhole(int fd) {
#ifdef _WIN32
  HANDLE handle = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
  OVERLAPPED from_start = {};
  // No fail-at-once flag is given, so the call waits; the range starts at offset 0 and covers even
  // an empty file.
  if (LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &from_start)) return 0;
  errno = EIO;
  return -1;
#else
  int result;
  do {
    result = flock(fd, LOCK_EX);
  } while (result != 0 && errno == EINTR);
  return result;
#endif
}

}  // namespace

bool FileLock::Take(const std::string& lock_path, std::string& error) {
  // A lock already held is let go first; otherwise its descriptor would be overwritten and leak.
  Release();
  fd_ = open(lock_path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOCTTY | O_BINARY, 0600);
  if (fd_ < 0) {
    error = "cannot open the lock file " + lock_path + ": " + std::strerror(errno);
    return false;
  }
  if (LockWhole(fd_) != 0) {
    error = "cannot lock " + lock_path + ": " + std::strerror(errno);
    Release();
    return false;
  }
  return true;
}

void FileLock::Release(void) {
  if (fd_ < 0) return;
  close(fd_);  // lets the lock go
  fd_ = -1;
}

}  // namespace files
