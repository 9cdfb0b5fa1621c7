// Descriptors 0, 1 and 2 held at start-up, so that no file the program opens
// takes the place of standard input, output or error: a trace opened while
// standard output is closed (">&-") would otherwise receive every console
// line.
#pragma once

namespace files {

// Opens /dev/null on each of descriptors 0 to 2 that is closed. False when
// one could not be held (the program may go on: its files then risk that
// place).
bool KeepStandardDescriptorsOpen(void);

}  // namespace files
