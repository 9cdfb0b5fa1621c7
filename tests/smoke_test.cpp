/*
 * Pins the exact text of the program's name.
 */
#include <gtest/gtest.h>

#include "shell/winstuff.h"

// Compares characters, case included; EXPECT_EQ would compare addresses.
TEST(Window, AppNameIsTheTitle) { EXPECT_STREQ(szAppName, "Quibbletronix"); }
