#include "files/device_names.h"

#include <cctype>

namespace files {

std::string WindowsDeviceName(const std::string& path) {
  // The last part; "C:aux" is "aux" in the drive's current folder.
  size_t start = path.find_last_of("/\\");
  start = start == std::string::npos ? 0 : start + 1;
  if (start == 0 && path.size() >= 2 && path[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(path[0])))
    start = 2;
  // The name up to its extension (or a stream's ':'), without the spaces
  // Windows drops at its end.
  size_t end = path.find_first_of(".:", start);
  if (end == std::string::npos) end = path.size();
  while (end > start && path[end - 1] == ' ') end--;
  std::string name;
  for (size_t i = start; i < end; i++)
    name += static_cast<char>(std::toupper(static_cast<unsigned char>(path[i])));
  if (name == "CON" || name == "PRN" || name == "AUX" || name == "NUL" || name == "CONIN$" ||
      name == "CONOUT$")
    return name;
  if (name.size() == 4 && (name.compare(0, 3, "COM") == 0 || name.compare(0, 3, "LPT") == 0) &&
      name[3] >= '1' && name[3] <= '9')
    return name;
  return "";
}

std::string DeviceNamed(const std::string& path) {
#ifdef _WIN32
  return WindowsDeviceName(path);
#else
  (void)path;
  return "";
#endif
}

std::string NamesADevice(const std::string& device) {
  return "it is the Windows device " + device + ", not a file";
}

}  // namespace files
