// Writes a file whole or not at all (files/output_file.h): the text goes to
// a temporary file in the same folder, which is then renamed over the old
// one, so that a failed or interrupted write leaves the old file as it was.
#pragma once
#include <string>

namespace settings {

// Makes the file's folder (and the folders above it, for the user alone)
// when missing. A symbolic link in the file's place keeps pointing at the
// file: the file it leads to is replaced. The new file keeps the old one's
// permissions. On failure, false and the reason.
bool WriteWhole(const std::string& path, const std::string& text, std::string& error);

}  // namespace settings
