#include "files/standard_descriptors.h"

#include <cerrno>

#include "files/posix_compat.h"

namespace files {

bool KeepStandardDescriptorsOpen(void) {
  bool ok = true;
  for (int fd = 0; fd <= 2; fd++) {
    if (fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
    // The lowest free descriptor is the one closed here.
    int held = open(kNullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
    if (held != fd) {
      if (held >= 0) close(held);
      ok = false;
    }
  }
  return ok;
}

}  // namespace files
