#include "settings/write_whole.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "files/file_identity.h"
#include "files/file_lock.h"
#include "files/output_file.h"
#include "files/posix_compat.h"

namespace settings {

namespace {

bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  const std::string above = files::FolderOf(folder);
  // The folders above come first, since mkdir makes one level only. The recursion ends at a path
  // that exists or that is its own FolderOf.
  if (above != folder && !MakeFolders(above)) return false;
  // The per-user settings folders are the user's alone, as the standard asks.
  return mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

// Where the file is made or replaced, the links followed; false with the
// reason when it cannot be written whole there.
bool FindWholeTarget(const std::string& path, files::FileTarget& target, std::string& error) {
  if (!files::FindFileTarget(path, target, error)) return false;
  if (!target.exists) return true;
  if (!S_ISREG(target.status.st_mode)) {
    error = "it is not a regular file; it is left as it is";
    return false;
  }
  // The output room writes such a file in place, where a full disk or an
  // interrupted run cuts it.
  const std::string folder = files::FolderOf(target.path);
  if (access(folder.c_str(), W_OK | X_OK) != 0) {
    error = "its folder " + folder + " cannot take a temporary file (" + std::strerror(errno) +
            "), and a file written in place may be cut short; it is left as it was";
    return false;
  }
  return true;
}

}  // namespace

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  const std::string folder = files::FolderOf(path);
  if (!MakeFolders(folder)) {
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  files::FileTarget target;
  std::string why;
  if (FindWholeTarget(path, target, why)) {
    files::OutputFile out;
    if (out.Open(path, why)) {
      out.Write(text);
      if (out.Close(why)) return true;
    }
  }
  error = "cannot write " + path + ": " + why;
  return false;
}

bool SaveChanges(const std::string& path, const Changes& changes, std::string& error) {
  const std::string folder = files::FolderOf(path);
  if (!MakeFolders(folder)) {
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  // Said before the lock file is made beside it: a folder that takes no
  // temporary takes no lock file either.
  files::FileTarget target;
  if (!FindWholeTarget(path, target, error)) {
    error = "cannot write " + path + ": " + error;
    return false;
  }
  files::FileLock lock;
  if (!lock.Take(target.path + ".lock", error)) return false;
  const File now = Read(path, false);
  if (!now.unread.empty()) {
    error = "cannot read " + path + " again (" + now.unread + "); it is left as it was";
    return false;
  }
  const std::string text = Update(now.text, changes);
  if (now.exists && text == now.text) return true;
  return WriteWhole(path, text, error);
}

}  // namespace settings
