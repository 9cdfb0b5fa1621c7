// Whole numbers as the command line and the lines of the scripted input
// write them: decimal, optionally signed, nothing after the digits.
#pragma once

// True when text is such a number from min to max; out gets it then.
bool ParseWholeNumber(const char* text, long min, long max, long& out);
