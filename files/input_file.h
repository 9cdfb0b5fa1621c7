// Input files opened so that nothing hangs and nothing is read without a
// bound: only a regular file is taken. A FIFO, a device (/dev/zero, a
// terminal), a socket or a folder is refused at once, never waited on or
// read from; a file larger than the reader's bound is refused with its
// size.
#pragma once
#include <cstddef>
#include <string>

namespace files {

// Opens path for reading; the descriptor, or -1 with the reason (an
// strerror text such as "Too many open files", or "it is a folder", "it is
// a FIFO, not a file", ...).
int OpenInputFile(const std::string& path, std::string& error);

// Reads the whole of path into text, when it holds at most max_bytes.
bool ReadInputFile(const std::string& path, size_t max_bytes, std::string& text,
                   std::string& error);

}  // namespace files
