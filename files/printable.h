// Text from outside (an option's value, a file name) as it may be shown in
// a one-line message: bounded in length, with no byte that could break the
// line or drive the terminal.
#pragma once
#include <cstddef>
#include <string>

namespace files {

// The text with each byte of a control character (below 0x20, 0x7F, and
// the C1 controls U+0080 to U+009F) and each byte that is not part of
// well-formed UTF-8 written as \xNN; longer than max_bytes, it is cut
// there (never inside a UTF-8 sequence) and "..." says so.
std::string Printable(const std::string& text, size_t max_bytes = 200);

}  // namespace files
