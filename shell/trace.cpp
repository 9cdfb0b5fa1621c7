// The trace: after a header naming the columns, one line per frame at the
// end of the frame, floats with six decimals.
#include "shell/trace.h"

#include <cstdio>

#include "files/output_file.h"
#include "files/printable.h"
#include "shell/3dstart.h"
#include "records/camera.h"
#include "shell/controls.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {
files::OutputFile g_trace;
std::string g_tracePath;
}  // namespace

bool OpenTrace(const std::string& path, std::string& error) {
  CloseTrace();
  std::string why;
  if (!g_trace.Open(path, why)) {
    error = "cannot write the trace file \"" + files::Printable(path) + "\": " + why;
    return false;
  }
  g_tracePath = path;
  g_trace.Write(
      "frame\tdt2\tball_x\tball_y\tball_z\tball_dx\tball_dy\tball_dz\tscore\tpause\tcomp\tmode\t"
      "cam_x\tcam_y\tcam_z\tcam_yaw\tcam_pitch\tpaddle_x\tpaddle_y\tin_play\tfading\n");
  return true;
}

void WriteTraceLine(long frame) {
  if (!g_trace.IsOpen()) return;
  int paddle = Paddle >= 0 && Paddle <= 144 ? Paddle : 144;
  int in_play = 0, fading = 0;
  for (int i = 0; i < paddle; i++) {
    if (Bricks[i].gone == 0) in_play++;
    if (Bricks[i].fall == 1) fading++;
  }
  g_trace.Printf(
      "%ld\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%ld\t%d\t%d\t%d\t%.6f\t%.6f\t%.6f\t"
      "%.6f\t%.6f\t%.6f\t%.6f\t%d\t%d\n",
      frame, dt2, Ball.eye.x, Ball.eye.y, Ball.eye.z, Ball.dx, Ball.dy, Ball.dz, Score, Pause,
      Comp, CameraMode, Camera.x, Camera.y, Camera.z, Camera.yaw, Camera.pitch, Bricks[paddle].x,
      Bricks[paddle].y, in_play, fading);
  // Each frame's line reaches the file as the frame ends, for a reader of
  // a FIFO that follows the run.
  g_trace.Flush();
}

bool CloseTrace(void) {
  std::string why;
  if (g_trace.Close(why)) return true;
  std::fprintf(stderr, "quibbletronix: cannot write the trace file \"%s\": %s\n",
               files::Printable(g_tracePath).c_str(), why.c_str());
  return false;
}

void AbandonTrace(void) { g_trace.Abandon(); }
