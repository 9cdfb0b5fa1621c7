#include "files/file_identity.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/device_names.h"
#include "files/posix_compat.h"

namespace files {

namespace {
const int kMostLinks = 40;  // as many as the system follows in one path
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  size_t end = path.find_last_not_of('/', slash);
  return end == std::string::npos ? "/" : path.substr(0, end + 1);
}

std::string LastPartOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool FindFileTarget(const std::string& path, FileTarget& target, std::string& error) {
  target = FileTarget();
  const std::string device = DeviceNamed(path);
  if (device == "NUL") {
    // The null device, by any of its names: written directly, as
    // /dev/null is, and never replaced.
    target.path = kNullDevice;
    target.exists = true;
    target.status.st_mode = S_IFCHR | 0666;
    return true;
  }
  if (!device.empty()) {
    error = NamesADevice(device);
    return false;
  }
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    // There is a file: the system has followed every link, those of /proc
    // too. A regular file is known by its own path, so that it can be
    // replaced in its own folder; any other is opened as it was named.
    target.path = path;
    target.exists = true;
    target.status = st;
    if (S_ISREG(st.st_mode)) {
      if (char* real = realpath(path.c_str(), nullptr)) {
        target.path = real;
        std::free(real);
      }
    }
    return true;
  }
  if (errno != ENOENT) {
    error = std::strerror(errno);
    return false;
  }
  // No file: the path, or the last of the links it leads through, names
  // the file that would be made.
  std::string at = path;
  for (int links = 0; links <= kMostLinks; links++) {
    if (lstat(at.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) {
      target.path = at;
      return true;
    }
    std::vector<char> link(static_cast<size_t>(st.st_size > 0 ? st.st_size : 255) + 2);
    ssize_t length = readlink(at.c_str(), link.data(), link.size());
    if (length <= 0 || static_cast<size_t>(length) >= link.size()) {
      error = length < 0 ? std::strerror(errno) : "the link changed while it was read";
      return false;
    }
    std::string to(link.data(), static_cast<size_t>(length));
    at = to[0] == '/' ? to : FolderOf(at) + "/" + to;
  }
  error = std::strerror(ELOOP);
  return false;
}

FileIdentity IdentifyFile(const std::string& path) {
  FileIdentity id;
  FileTarget target;
  std::string error;
  if (path.empty() || !FindFileTarget(path, target, error)) return id;
  struct stat st = target.status;
  if (!target.exists) {
    if (stat(FolderOf(target.path).c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return id;
    id.name = LastPartOf(target.path);
  }
  id.known = true;
  id.exists = target.exists;
  id.device = st.st_dev;
  id.inode = st.st_ino;
  // Windows' stat tells no inode: the file's own number does.
  const std::string numbered = target.exists ? target.path : FolderOf(target.path);
  FileNumber(numbered.c_str(), id.device, id.inode);
  id.character_device = target.exists && S_ISCHR(st.st_mode);
  return id;
}

bool SameFile(const FileIdentity& a, const FileIdentity& b) {
  return a.known && b.known && a.exists == b.exists && a.device == b.device &&
         a.inode == b.inode && a.name == b.name;
}

}  // namespace files
