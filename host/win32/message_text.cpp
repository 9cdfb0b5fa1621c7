/*
 * Mends the line ends while the text is still UTF-8 bytes, then converts it in two calls, one to
 * measure and one to fill.
 */
#include "host/win32/message_text.h"

#define WIN32_LEAN_AND_MEAN
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

std::wstring MessageBoxText(const char* utf8) {
  std::string lines;
  for (const char* c = utf8 ? utf8 : ""; *c; c++) {
    // At the first byte, c == utf8 keeps c[-1] from reading before the text.
    if (*c == '\n' && (c == utf8 || c[-1] != '\r')) lines += '\r';
    lines += *c;
  }
  // MultiByteToWideChar fails on a zero length, so null or empty text ends here.
  if (lines.empty()) return std::wstring();
  const int length = static_cast<int>(lines.size());
  const int wide = MultiByteToWideChar(CP_UTF8, 0, lines.data(), length, nullptr, 0);
  std::wstring text(static_cast<size_t>(wide), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, lines.data(), length, text.data(), wide);
  return text;
}
