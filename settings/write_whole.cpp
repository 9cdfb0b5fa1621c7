/*
 * Saves a text under a path, first making the folders that lead to it, and words a failure so that
 * it names the folder or the file.
 */
#include "settings/write_whole.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "files/file_identity.h"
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

}  // namespace

bool WriteWhole(const std::string& path, const std::string& text, std::string& error) {
  const std::string folder = files::FolderOf(path);
  if (!MakeFolders(folder)) {
    error = "cannot make the folder " + folder + ": " + std::strerror(errno);
    return false;
  }
  files::OutputFile out;
  std::string why;
  if (out.Open(path, why)) {
    out.Write(text);
    // Success is reported only after Close succeeds.
    if (out.Close(why)) return true;
  }
  error = "cannot write " + path + ": " + why;
  return false;
}

}  // namespace settings
