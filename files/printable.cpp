#include "files/printable.h"

#include <cstdio>

namespace files {

namespace {

// The length of the well-formed UTF-8 sequence that begins at text[at], or
// 0 when none begins there: a stray continuation byte, an overlong form, a
// surrogate, a code point past U+10FFFF, a sequence cut short.
size_t SequenceLength(const std::string& text, size_t at) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  // The bounds of the second byte narrow for some leads; every later byte
  // is 0x80 to 0xBF.
  size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong form
    if (lead == 0xED) high = 0x9F;  // no surrogate
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;   // no overlong form
    if (lead == 0xF4) high = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  if (text.size() - at < length) return 0;
  for (size_t k = 1; k < length; k++) {
    const unsigned char byte = static_cast<unsigned char>(text[at + k]);
    if (byte < low || byte > high) return 0;
    low = 0x80;
    high = 0xBF;
  }
  return length;
}

// A character that a terminal acts on rather than shows: the C0 controls,
// DEL, and the C1 controls U+0080 to U+009F (0xC2 0x80 to 0xC2 0x9F).
bool IsControl(const std::string& text, size_t at, size_t length) {
  const unsigned char lead = static_cast<unsigned char>(text[at]);
  if (length == 1) return lead < 0x20 || lead == 0x7F;
  return length == 2 && lead == 0xC2 && static_cast<unsigned char>(text[at + 1]) < 0xA0;
}

}  // namespace

std::string Printable(const std::string& text, size_t max_bytes) {
  std::string shown;
  shown.reserve((text.size() < max_bytes ? text.size() : max_bytes) + 8);
  size_t at = 0;
  while (at < text.size()) {
    const size_t length = SequenceLength(text, at);
    const size_t taken = length ? length : 1;  // a byte that begins no character goes alone
    if (at + taken > max_bytes) break;          // never cut inside a character
    if (length && !IsControl(text, at, length)) {
      shown.append(text, at, length);
    } else {
      for (size_t k = 0; k < taken; k++) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(text[at + k]));
        shown += escaped;
      }
    }
    at += taken;
  }
  if (at < text.size()) shown += "...";
  return shown;
}

}  // namespace files
