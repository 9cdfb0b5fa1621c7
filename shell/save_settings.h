// The end of a run in a window writes back to the settings file what the
// player changed there.
#pragma once

// Called by FinishRun while the window system is still there to ask: the
// full screen, the window's size and place, each when it changed, into the
// file as it is then (settings/write_whole.h). Never while a demo replays,
// headless or after --no-config. A failure is said on standard error; the
// file is then as it was.
void SaveChangedSettings(void);
