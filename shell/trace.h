// The trace of --trace: one tab-separated line of game state per frame.
#pragma once
#include <string>

// Opens the trace (a temporary beside it until it is complete, see
// files/output_file.h) and writes its header. On failure, a one-line reason.
bool OpenTrace(const std::string& path, std::string& error);
// Writes the line of the frame that ends now (nothing when no trace is open).
void WriteTraceLine(long frame);
// Completes the trace. False, after one line on standard error, when it
// could not be written completely; the run then ends with code 1. The
// run's finish (shell/finish.h) calls it, however the run ends.
bool CloseTrace(void);
// Drops a trace opened for a start that is refused or fails: the file is
// left as it was.
void AbandonTrace(void);
