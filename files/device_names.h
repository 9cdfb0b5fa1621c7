// The names Windows keeps for its devices: CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9 (and the console's CONIN$ and CONOUT$). In any case,
// with any extension ("aux.tsv", "Nul.tar.gz", "com1 .txt": the spaces
// before it are dropped) and in any folder, such a name opens the device,
// never a file.
#pragma once
#include <string>

namespace files {

// The device that the last part of path names on Windows, in capitals
// ("NUL", "COM1"), or "" when it names none. Both '/' and '\' end a folder.
std::string WindowsDeviceName(const std::string& path);

// The device a path names on the system built for by its name alone: the
// above on Windows, and "" elsewhere, where "aux.tsv" is a file like any.
std::string DeviceNamed(const std::string& path);

// The message for a path that names a device other than the null device,
// where a file was meant.
std::string NamesADevice(const std::string& device);

}  // namespace files
