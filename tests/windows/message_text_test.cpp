// A message box's text as Windows takes it: lines broken at CR LF, in
// UTF-16.
#include <gtest/gtest.h>

#include "host/win32/message_text.h"

namespace {

TEST(MessageBoxText, LinesEndInCrLfAndTheTextIsUtf16) {
  const struct {
    const char* text;
    std::wstring shown;
  } cases[] = {
      {"Egad, Try this again when you have a Voodoo Card!\n It's worth it!",
       L"Egad, Try this again when you have a Voodoo Card!\r\n It's worth it!"},
      {"\nfirst\n\nlast\n", L"\r\nfirst\r\n\r\nlast\r\n"},
      {"already\r\nended", L"already\r\nended"},   // not CR CR LF
      {"a lone\rCR", L"a lone\rCR"},
      {"caf\xc3\xa9 \xe2\x82\xac", L"caf\u00e9 \u20ac"},  // UTF-8, not the code page
      {"bad \xff byte", L"bad \ufffd byte"},
      {"", L""},
  };
  for (const auto& c : cases) EXPECT_EQ(MessageBoxText(c.text), c.shown) << c.text;
  EXPECT_EQ(MessageBoxText(nullptr), L"");
}

}  // namespace
