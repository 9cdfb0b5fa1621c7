/*
 * Plans how a path is to be written, then gathers output in memory and passes it to a descriptor
 * in blocks. The plan, shared by the check and by Open, picks either a temporary beside the target
 * or the target itself; from then on an empty temporary_ marks the direct case. The first failure
 * stays in failed_ and why_, and turns later writes into no-ops until Close reports it. Close must
 * run for a temporary to take the target's name, since the destructor only abandons.
 */
#include "files/output_file.h"

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "files/file_identity.h"
#include "files/posix_compat.h"

namespace files {

namespace {

const size_t kBufferBytes = 64 * 1024;  // written out when it holds this much
// The suffix adds 12 bytes, so the temporary's name has at most 212, within the usual limit of 255
// even when the target's own name is near it.
const size_t kLongestKeptName = 200;    // of the target's name in the temporary's

int (*g_sync)(int fd) = fsync;

// How an output is written, found before anything is opened.
struct OutputPlan {
  std::string target;
  bool exists = false;
  bool direct = false;  // written in place, not through a temporary
  mode_t mode = 0;      // the permissions of a regular file that is replaced
};

bool FolderTakesFiles(const std::string& folder) {
  return access(folder.c_str(), W_OK | X_OK) == 0;
}

bool PlanOutput(const std::string& path, OutputPlan& plan, std::string& error) {
  if (path.empty()) {
    error = "no file name";
    return false;
  }
  FileTarget target;
  if (!FindFileTarget(path, target, error)) return false;
  plan.target = target.path;
  plan.exists = target.exists;
  const std::string folder = FolderOf(target.path);
  if (!target.exists) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) {
      error = std::strerror(errno);
      return false;
    }
    if (!S_ISDIR(st.st_mode)) {
      error = std::strerror(ENOTDIR);
      return false;
    }
    if (!FolderTakesFiles(folder)) {
      error = std::strerror(errno);
      return false;
    }
    return true;
  }
  const mode_t type = target.status.st_mode & S_IFMT;
  if (type == S_IFDIR) {
    error = "it is a folder";
    return false;
  }
  if (type == S_IFSOCK) {
    error = "it is a socket";
    return false;
  }
  // A file that may not be written is not replaced either.
  if (access(target.path.c_str(), W_OK) != 0) {
    error = std::strerror(errno);
    return false;
  }
  // Replacing needs a new entry in the folder, so a regular file in a folder that takes none is
  // written in place, as a device or FIFO is.
  plan.direct = type != S_IFREG || !FolderTakesFiles(folder);
  plan.mode = target.status.st_mode & 07777;
  return true;
}

// The permissions a new file gets from the process's mask.
mode_t NewFileMode(void) {
  // The mask can only be read by setting it, so it is put back at once. A mask of 022 gives 0644.
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

}  // namespace

void SetDiskSync(int (*sync)(int fd)) { g_sync = sync ? sync : fsync; }

bool CheckOutputPath(const std::string& path, std::string& error) {
  OutputPlan plan;
  return PlanOutput(path, plan, error);
}

OutputFile::~OutputFile() { Abandon(); }

bool OutputFile::Open(const std::string& path, std::string& error) {
  Abandon();
  OutputPlan plan;
  if (!PlanOutput(path, plan, error)) return false;
  failed_ = false;
  why_.clear();
  buffer_.clear();
  target_ = plan.target;
  temporary_.clear();
  if (plan.direct) {
    // A FIFO waits here for its reader, as the caller asked.
    fd_ = open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_BINARY);
    if (fd_ < 0) {
      error = std::strerror(errno);
      return false;
    }
    struct stat st;
    // Only a regular file has old contents to cut; a device or FIFO is left out, as ftruncate
    // would fail on it.
    if (fstat(fd_, &st) == 0 && S_ISREG(st.st_mode) && ftruncate(fd_, 0) != 0) {
      error = std::strerror(errno);
      Abandon();
      return false;
    }
    return true;
  }
  std::string name = LastPartOf(target_).substr(0, kLongestKeptName);
  std::string pattern = FolderOf(target_) + "/" + name + ".part-XXXXXX";
  std::vector<char> temporary(pattern.begin(), pattern.end());
  temporary.push_back('\0');
  fd_ = mkostemp(temporary.data(), O_CLOEXEC);
  if (fd_ < 0) {
    error = std::strerror(errno);
    return false;
  }
  temporary_ = temporary.data();
  // mkostemp makes the file 0600, which the target would otherwise end up with after the rename.
  if (fchmod(fd_, plan.exists ? plan.mode : NewFileMode()) != 0) {
    error = std::strerror(errno);
    Abandon();
    return false;
  }
  return true;
}

void OutputFile::Fail(const std::string& why) {
  if (!failed_) why_ = why;
  failed_ = true;
  buffer_.clear();
}

void OutputFile::Write(const void* data, size_t size) {
  if (fd_ < 0 || failed_) return;
  buffer_.append(static_cast<const char*>(data), size);
  if (buffer_.size() >= kBufferBytes) Flush();
}

void OutputFile::Printf(const char* format, ...) {
  if (fd_ < 0 || failed_) return;
  char line[512];
  va_list args;
  va_start(args, format);
  // The result is the length the whole text needs: 511 still fits with its final null, while 512
  // takes the second pass, which must restart the arguments because the first used them up.
  int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  if (length < 0) {
    Fail("a line could not be formatted");
    return;
  }
  if (static_cast<size_t>(length) < sizeof line) {
    Write(line, static_cast<size_t>(length));
    return;
  }
  std::vector<char> longer(static_cast<size_t>(length) + 1);
  va_start(args, format);
  std::vsnprintf(longer.data(), longer.size(), format, args);
  va_end(args);
  Write(longer.data(), static_cast<size_t>(length));
}

bool OutputFile::Flush(void) {
  if (fd_ < 0 || failed_) return !failed_;
  // One write may take only part of the buffer, so the loop goes on from what was accepted.
  for (size_t done = 0; done < buffer_.size();) {
    ssize_t n = write(fd_, buffer_.data() + done, buffer_.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      Fail(n < 0 ? std::strerror(errno) : "nothing could be written");
      return false;
    }
    done += static_cast<size_t>(n);
  }
  buffer_.clear();
  return true;
}

bool OutputFile::Close(std::string& error) {
  if (fd_ < 0) return true;
  Flush();
  // The new contents are on the disk before they take the target's name.
  if (!temporary_.empty() && !failed_ && g_sync(fd_) != 0) Fail(std::strerror(errno));
  // Closing can report a late write error, so it comes before the rename and counts as a failure.
  if (close(fd_) != 0) Fail(std::strerror(errno));
  fd_ = -1;
  if (!temporary_.empty()) {
    if (!failed_ && RenameOver(temporary_.c_str(), target_.c_str()) != 0) Fail(std::strerror(errno));
    // This also covers a rename that has just failed, so no temporary stays behind.
    if (failed_) unlink(temporary_.c_str());
    temporary_.clear();
  }
  buffer_.clear();
  if (failed_) error = why_;
  return !failed_;
}

void OutputFile::Abandon(void) {
  // After Close the descriptor is -1, so the destructor's call does nothing to a finished file.
  if (fd_ < 0) return;
  close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
  buffer_.clear();
}

}  // namespace files
