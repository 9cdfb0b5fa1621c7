// The trace of --trace: one tab-separated line of game state per frame.
#pragma once
#include <string>

bool OpenTrace(const std::string& path, std::string& error);
// Writes the line of the frame that ends now (nothing when no trace is open).
void WriteTraceLine(long frame);
void CloseTrace(void);
