/*
 * Parses with strtoll, clearing errno first so that an older error is not taken for overflow;
 * failure leaves out unchanged.
 */
#include "events/whole_number.h"

#include <cerrno>
#include <cstdlib>

bool ParseWholeNumber(const char* text, long long min, long long max, long long& out) {
  if (!text || !*text) return false;
  char* end = nullptr;
  errno = 0;
  long long value = std::strtoll(text, &end, 10);
  if (errno != 0 || *end != '\0' || value < min || value > max) return false;
  out = value;
  return true;
}
