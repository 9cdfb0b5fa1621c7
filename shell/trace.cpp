// The trace: after a header naming the columns, one line per frame at the
// end of the frame, floats with six decimals.
#include "shell/trace.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "shell/3dstart.h"
#include "shell/camera.h"
#include "shell/controls.h"
#include "world/ball.h"
#include "world/bricks.h"

namespace {
FILE* g_trace = nullptr;
}

bool OpenTrace(const std::string& path, std::string& error) {
  CloseTrace();
  // Lines end in "\n" on every system, so that the file is the same byte
  // for byte wherever it was written.
  g_trace = std::fopen(path.c_str(), "wb");
  if (!g_trace) {
    error = "cannot write the trace file \"" + path + "\": " + std::strerror(errno);
    return false;
  }
  std::fputs(
      "frame\tdt2\tball_x\tball_y\tball_z\tball_dx\tball_dy\tball_dz\tscore\tpause\tcomp\tmode\t"
      "cam_x\tcam_y\tcam_z\tcam_yaw\tcam_pitch\tpaddle_x\tpaddle_y\tin_play\tfading\n",
      g_trace);
  return true;
}

void WriteTraceLine(long frame) {
  if (!g_trace) return;
  int paddle = Paddle >= 0 && Paddle <= 144 ? Paddle : 144;
  int in_play = 0, fading = 0;
  for (int i = 0; i < paddle; i++) {
    if (Bricks[i].gone == 0) in_play++;
    if (Bricks[i].fall == 1) fading++;
  }
  std::fprintf(g_trace,
               "%ld\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%.6f\t%ld\t%d\t%d\t%d\t%.6f\t%.6f\t%.6f\t"
               "%.6f\t%.6f\t%.6f\t%.6f\t%d\t%d\n",
               frame, dt2, Ball.eye.x, Ball.eye.y, Ball.eye.z, Ball.dx, Ball.dy, Ball.dz, Score,
               Pause, Comp, CameraMode, Camera.x, Camera.y, Camera.z, Camera.yaw, Camera.pitch,
               Bricks[paddle].x, Bricks[paddle].y, in_play, fading);
}

void CloseTrace(void) {
  if (g_trace) std::fclose(g_trace);
  g_trace = nullptr;
}
