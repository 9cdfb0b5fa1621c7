// Whole numbers as the command line and the lines of the scripted input
// write them: decimal, optionally signed, nothing after the digits.
#pragma once

// True when text is such a number from min to max; out gets it then.
// 64 bits wide on every target: a seed takes all of unsigned int, which a
// 32-bit long (WebAssembly, Windows) does not hold.
bool ParseWholeNumber(const char* text, long long min, long long max, long long& out);
