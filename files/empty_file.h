// A file made (or emptied) to be left empty, such as the diagnostic file the
// picture reader leaves in the working directory.
#pragma once
#include <string>

namespace files {

// Makes path an empty file without following a symbolic link: a link in
// its place is left alone, and so is anything that is not a regular file
// with this one name (a FIFO, a device, a second hard link of another
// file). False when nothing was made or emptied; the caller may go on.
bool MakeEmptyFile(const std::string& path);

}  // namespace files
