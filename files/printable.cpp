/*
 * Cuts the text by source bytes first and escapes control bytes afterwards, so the result can be
 * longer than the limit.
 */
#include "files/printable.h"

#include <cstdio>

namespace files {

std::string Printable(const std::string& text, size_t max_bytes) {
  size_t keep = text.size();
  if (keep > max_bytes) {
    keep = max_bytes;
    // Back to the first byte of a UTF-8 sequence.
    while (keep > 0 && (static_cast<unsigned char>(text[keep]) & 0xC0) == 0x80) keep--;
  }
  std::string shown;
  // The spare 8 covers the dots; escapes, four characters each, can still make it grow.
  shown.reserve(keep + 8);
  for (size_t i = 0; i < keep; i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      shown += escaped;
    } else {
      shown += static_cast<char>(c);
    }
  }
  if (keep < text.size()) shown += "...";
  return shown;
}

}  // namespace files
