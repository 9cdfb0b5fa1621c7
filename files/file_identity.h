// Which file a path names. Files are compared, not spellings: a symbolic
// link, "..", "./" or a second hard link name the same file as the plain
// path. A file not yet made is known by its folder and its name there.
#pragma once
#include <sys/stat.h>
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace files {

// The file a path leads to once its links are followed: the path to open,
// and whether a file is there.
struct FileTarget {
  std::string path;    // a regular file's own path (links and ".." resolved);
                       // another kind of file as named; for a file not yet
                       // made, where the links lead
  bool exists = false;
  struct stat status = {};  // of the file, when it exists
};
// False (with the reason) when the path cannot lead anywhere: a loop of
// links, a part that is not a folder, a folder that cannot be searched. A
// path whose file is missing leads to where it would be made.
bool FindFileTarget(const std::string& path, FileTarget& target, std::string& error);

// The folder part of a path ("." for a bare name, "/" for a name at the
// root) and its last part.
std::string FolderOf(const std::string& path);
std::string LastPartOf(const std::string& path);

struct FileIdentity {
  bool known = false;  // false: the path names no file and no folder that could hold one
  bool exists = false;
  // Of the file, or of the folder that would hold it: the device and inode,
  // or on Windows the volume and the file's number (64 bits there).
  uint64_t device = 0;
  uint64_t inode = 0;
  std::string name;    // for a file not yet made: its name in that folder
  bool character_device = false;  // /dev/null and its kind
};
FileIdentity IdentifyFile(const std::string& path);
// Both known and the same file (or the same name in the same folder).
bool SameFile(const FileIdentity& a, const FileIdentity& b);

}  // namespace files
