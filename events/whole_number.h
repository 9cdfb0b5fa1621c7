// Whole numbers as the command line and the lines of the scripted input
// write them: decimal, optionally signed, nothing after the digits.
#pragma once

// True when text is such a number from min to max; out gets it then. In 64
// bits, so that a seed up to 2^32 - 1 fits where long has 32 (Windows).
bool ParseWholeNumber(const char* text, long long min, long long max, long long& out);
