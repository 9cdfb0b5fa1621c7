// A message box's text as Windows takes it: the game's text is UTF-8 with
// lines ended by LF, as on Linux, where a box of Windows breaks its lines
// at CR LF only (a lone LF is drawn as a glyph of its own).
#pragma once
#include <string>

// The text for MessageBoxW: each LF (not already after a CR) preceded by a
// CR, in UTF-16; a byte that is not UTF-8 becomes U+FFFD.
std::wstring MessageBoxText(const char* utf8);
