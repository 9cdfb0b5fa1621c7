// The end of every run, however the game ends it: the outputs asked for
// are completed and the exit code and message are decided here, not in
// the layers below.
#pragma once

// Completes the screenshot and the demo, closes the window system, and
// says what failed; returns the exit code: `code`, or 1 after a failure.
int FinishRun(int code);
