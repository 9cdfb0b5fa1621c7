#include "files/input_file.h"

#include <cerrno>
#include <cstring>

#include "files/device_names.h"
#include "files/posix_compat.h"

namespace files {

namespace {

const char* KindOf(mode_t mode) {
  switch (mode & S_IFMT) {
    case S_IFDIR: return "it is a folder";
    case S_IFIFO: return "it is a FIFO, not a file";
    case S_IFCHR:
    case S_IFBLK: return "it is a device, not a file";
    case S_IFSOCK: return "it is a socket, not a file";
  }
  return "it is not a regular file";
}

std::string TooLarge(size_t max_bytes) {
  return "it is larger than the " + std::to_string(max_bytes) + " bytes it may have";
}

}  // namespace

int OpenInputFile(const std::string& path, std::string& error) {
  // A device's name on Windows is not opened: a serial port may wait.
  const std::string device = DeviceNamed(path);
  if (!device.empty()) {
    error = NamesADevice(device);
    return -1;
  }
  // Without waiting: opening a FIFO for reading would wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY | O_BINARY);
  if (fd < 0) {
    // Windows opens no folder, and says only that access is denied.
    const int cause = errno;
    struct stat st;
    error = stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? KindOf(st.st_mode)
                                                                  : std::strerror(cause);
    return -1;
  }
  struct stat st;
  bool known = fstat(fd, &st) == 0;
  if (!known || !S_ISREG(st.st_mode)) {
    error = known ? KindOf(st.st_mode) : std::strerror(errno);
    close(fd);
    return -1;
  }
  // A regular file's reads never wait; the flag is dropped all the same,
  // for whoever reads it through a stream.
  int flags = fcntl(fd, F_GETFL);
  if (flags != -1) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  return fd;
}

bool ReadInputFile(const std::string& path, size_t max_bytes, std::string& text,
                   std::string& error) {
  text.clear();
  int fd = OpenInputFile(path, error);
  if (fd < 0) return false;
  struct stat st;
  bool ok = fstat(fd, &st) == 0;
  if (!ok) {
    error = std::strerror(errno);
  } else if (static_cast<unsigned long long>(st.st_size) > max_bytes) {
    error = TooLarge(max_bytes);
    ok = false;
  }
  // The size is a hint (a file in /proc says 0, a file may grow while it
  // is read): the bound holds for what is read.
  char chunk[64 * 1024];
  while (ok) {
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      error = std::strerror(errno);
      ok = false;
    } else if (n == 0) {
      break;
    } else if (text.size() + static_cast<size_t>(n) > max_bytes) {
      error = TooLarge(max_bytes);
      ok = false;
    } else {
      text.append(chunk, static_cast<size_t>(n));
    }
  }
  close(fd);
  if (!ok) text.clear();
  return ok;
}

}  // namespace files
