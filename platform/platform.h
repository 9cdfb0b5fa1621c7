// Settings of the platform layers that the options choose before start-up.
#pragma once
#include <string>

struct PlatformConfig {
  bool headless = false;         // no window system: window, console and display in memory
  long close_after_frames = -1;  // --frames N: the window is closed after the Nth pass
  std::string input_file;        // --input FILE: scripted events
  std::string screenshot_file;   // --screenshot FILE: last shown frame as PNG at exit
};
extern PlatformConfig g_platformConfig;
