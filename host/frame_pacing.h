// The steadiness of the frames shown in the window: the interval from each
// frame that reached the window to the next, and their median and 99th
// percentile (--frame-stats prints them at exit).
#pragma once
#include <vector>

// A frame reached the window now, or one did not (the chain of intervals
// starts again with the next that does).
void NoteFrameShown(void);
void NoteFrameNotShown(void);

struct FramePacing {
  long intervals = 0;            // how many were measured
  double median_ms = 0, p99_ms = 0, max_ms = 0;
  double rate_fps = 0;  // frames a second over the intervals measured
};
// The figures of the intervals in ms (nearest-rank percentiles; the
// intervals are sorted in place).
FramePacing PacingOf(std::vector<double>& intervals_ms);
// Those of the run so far, leaving out the first second (60 frames) of
// start-up: the window is mapped and the pictures are loaded then.
FramePacing PacingSoFar(void);
