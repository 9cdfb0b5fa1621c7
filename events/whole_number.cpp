#include "events/whole_number.h"

#include <cerrno>
#include <cstdlib>

bool ParseWholeNumber(const char* text, long min, long max, long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long value = std::strtol(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}
