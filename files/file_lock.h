// A lock that one process at a time holds, kept on a small file of its own
// (the lock file stays; it holds nothing). Processes that take the lock on
// the same file wait for each other; one that ends, however it ends, lets
// the lock go.
#pragma once
#include <string>

namespace files {

class FileLock {
 public:
  FileLock() = default;
  ~FileLock() { Release(); }
  FileLock(const FileLock&) = delete;
  FileLock& operator=(const FileLock&) = delete;

  // Makes the lock file when missing and waits until this process holds
  // its lock. False with the reason when the file cannot be made or locked.
  bool Take(const std::string& lock_path, std::string& error);
  void Release(void);

 private:
  int fd_ = -1;
};

}  // namespace files
