#include "files/empty_file.h"

#include "files/posix_compat.h"

namespace files {

bool MakeEmptyFile(const std::string& path) {
  // Not truncated on opening: only once it is known to be a file of its own.
  int fd = open(path.c_str(),
                O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_BINARY, 0666);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_nlink == 1 &&
            (st.st_size == 0 || ftruncate(fd, 0) == 0);
  close(fd);
  return ok;
}

}  // namespace files
