// The game shell: start-up, the frame loop with its frame clock, the game
// commands and the shut-down paths.
#include "shell/3dstart.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "input/mouse.h"
#include "input/pad.h"
#include "host/clock.h"
#include "board/glide.h"
#include "host/host.h"
#include "host/overlay.h"
#include "render/ball_render.h"
#include "render/bricks_render.h"
#include "render/dots.h"
#include "render/glide_setup.h"
#include "render/text3d.h"
#include "records/camera.h"
#include "settings/key_list.h"
#include "shell/controls.h"
#include "shell/finish.h"
#include "shell/options.h"
#include "shell/sound_events.h"
#include "shell/sound_output.h"
#include "shell/trace.h"
#include "shell/winstuff.h"
#include "world/ball.h"
#include "world/bricks.h"
#include "world/collision.h"
#include "world/random.h"

long Score = 0;
int Pause = 1;
int Comp = 0;
int mouseon = 1;
int ugh = 0;
long screenRes = 7;
float wWidth = 640.0f, wHeight = 480.0f, wHWidth = 320.0f, wHHeight = 240.0f;
float GDx, GDy;
long startime, endtime;
double dt;
float dt2;
int frameCount;
char MyS[256];
char MyS2[256];
void (*FrameEndHook)(void) = nullptr;

namespace {
// The rate of the last full measuring window: shown on the one frame at
// which a new window has just started and has neither frames nor time.
double lastRate = 0.0;

double FrameRate(void) { return dt > 0.0 ? frameCount / dt : lastRate; }

// Glide first, then the mouse, then the process ends at once.
[[noreturn]] void QuitAtOnce(int code) {
  grGlideShutdown();
  DITerm();
  std::exit(FinishRun(code));
}

void DrawHeadsUpText(void) {
  std::sprintf(MyS, "%6ld", Score);
  Print3d(MyS, 0, wHeight - 32, 1.0, 32, 32);
  if (keys['L']) Print3d(MyS2, 0, wHeight - 64, 1.0, 32, 32);
  if (Pause) Print3d("P", wHWidth - 64, wHHeight - 64, 1.0, 128, 128);
  MyS2[0] = 0;
}

void MeasureFrame(void) {
  endtime = qrt::clock();
  double old_dt = dt;
  dt = (endtime - startime) / 1000.0;
  dt2 = static_cast<float>(dt - old_dt);
  if (dt >= 1.0) {
    lastRate = frameCount / dt;
    frameCount = 0;
    startime = endtime;
    dt = 0;
  }
}

void KnockOutBricks(void) {
  for (int i = 0; i < Paddle; i++) {
    if (Bricks[i].gone == 0) {
      Bricks[i].gone = 1;
      Bricks[i].fall = 1;
      Bricks[i].A = 255;
    }
  }
}

void PrintDiagnostics(void) {
  std::sprintf(MyS, "Camera X: %f,Y: %f,Z: %f,", Camera.x, Camera.y, Camera.z);
  Print(MyS);
  std::sprintf(MyS, "Yaw: %f,Pitch: %f,Zoom: %f Mode: %i %f", Camera.yaw, Camera.pitch,
               Camera.zoom, CameraMode, dz1);
  Print(MyS);
  std::sprintf(MyS, "dx: %f ,dy: %f,dz: %f, %i", Ball.dx, Ball.dy, Ball.dz, 31);
  Print(MyS);
  std::sprintf(MyS, "Frame: %i FPS: %f", frameCount, FrameRate());
  Print(MyS);
}

void HandleSinglePressKeys(void) {
  if (keys['P']) {
    keys['P'] = 0;
    Pause = 1 - Pause;
  }
  if (keys['C']) {
    keys['C'] = 0;
    Comp = 1 - Comp;
  }
  if (keys['S']) {
    keys['S'] = 0;
    InitBricks();
    InitBall();
  }
  if (keys['O']) {
    keys['O'] = 0;
    grSstControl(GR_CONTROL_DEACTIVATE);
  }
  if (keys['U']) {
    keys['U'] = 0;
    grSstControl(GR_CONTROL_ACTIVATE);
  }
}

void RunFrame(void) {
  grSstIdle();
  ChooseControlRate();
  HandleCameraModeKey();
  HandleCameraHomeKey();
  HandleHeightPitchKeys();
  ClearCameraStep();
  GDx = GDy = 0;
  if (mouseon) MouseRead(mainhwnd);
  SteerWithMouse();
  ReadPad();
  SteerWithPad();
  HandleWalkTurnKeys();
  NoteRecordsBeforeStep();
  StepBall();
  CollisionDetection();
  TakeContactSounds();
  FollowCameraMode();
  RebuildViewIfNeeded();
  if (CameraMode != 2) RenderBall();
  RenderBricks();
  RenderDots();
  DrawHeadsUpText();
  OverlayNotePaused(Pause != 0);  // the hint over the window's picture, not in the frame
  grBufferSwap(1);
  grBufferClear(0, 0, 0xFFFF);
  MeasureFrame();
  if (keys['L']) FormatRateText(MyS2, FrameRate());
  if (keys['E']) KnockOutBricks();
  if (keys['I']) PrintDiagnostics();
  HandleSinglePressKeys();
  if (keys[VK_F2] || keys['Q']) QuitAtOnce(0);
  TakeFrameEndSounds();
  WriteTraceLine(MessagePassCount() - 1);
  frameCount += 1;
  if (FrameEndHook) FrameEndHook();
}
}  // namespace

void StepBall(void) {
  Ball.ox = Ball.eye.x;
  Ball.oy = Ball.eye.y;
  Ball.oz = Ball.eye.z;
  // A frame longer than a quarter of a second is a stall of the process
  // (stopped, suspended, held in a debugger), not play: the ball waits it
  // out as if paused.
  const float kLongestBallStep = 0.25f;
  if (Pause || dt2 > kLongestBallStep) dt2 = 0;
  Ball.eye.x += dt2 * Ball.dx;
  Ball.eye.y += dt2 * Ball.dy;
  Ball.eye.z += dt2 * Ball.dz;
  // The ball always travels along z at 20 units per second or more.
  if (Ball.dz > 0 && Ball.dz < 20) {
    Ball.dz = 21;
  } else if (Ball.dz > -20 && Ball.dz < 0) {
    Ball.dz = -21;
  } else if (Ball.dz == 0) {
    Ball.dz = 21;
  }
  if (Comp) {
    Bricks[Paddle].x = Ball.eye.x;
    Bricks[Paddle].y = Ball.eye.y;
  }
}

// kept: the rate cut to its first two characters ("59", "7.").
void FormatRateText(char* text, double rate) {
  std::snprintf(text, 256, "%f", rate);
  text[2] = 0;
}

int WinMain(HINSTANCE hInstance, HINSTANCE, char*, int iCmdShow) {
  wWidth = 640.0f;
  wHeight = 480.0f;
  wHWidth = 320.0f;
  wHHeight = 240.0f;
  screenRes = GR_RESOLUTION_640x480;

  OverlaySetKeyList(settings::KeyListLines());
  mainhwnd = StartWindow(hInstance, iCmdShow);
  for (const std::string& warning : SettingsWarnings()) {
    Print(warning.c_str());
    OverlayNotice(warning);
  }
  if (mouseon) ugh = DIInit(mainhwnd);
  std::sprintf(MyS, "ugh: %i", ugh);
  Print(MyS);
  InitGlide();
  qrt::srand(g_options.seeded ? g_options.seed : static_cast<unsigned>(qrt::time()));
  InitBricks();
  InitBall();
  int failed = InitPrint3d();
  if (failed != -1) {
    grGlideShutdown();
    DITerm();
    // A picture that cannot be loaded ends the game; say which one.
    std::fprintf(stderr, "quibbletronix: cannot load the picture %s\n", CharPicturePath(failed));
    // A start that fails leaves every output as it was.
    AbandonTrace();
    AbandonSound();
    std::exit(FinishRun(1));
  }
  std::string error;
  if (!StartAskedRecording(error)) {
    grGlideShutdown();
    DITerm();
    std::fprintf(stderr, "quibbletronix: %s\n", error.c_str());
    AbandonTrace();
    AbandonSound();
    std::exit(FinishRun(2));  // as for an output refused with the options
  }
  PlaceCameraPreset(kStartCameraMode);
  HeadCos = 1;
  HeadSin = 0;
  dt = 0;
  dt2 = 0;
  startime = qrt::clock();

  MSG msg;
  for (;;) {
    if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) break;
      TranslateMessage(&msg);
      DispatchMessageA(&msg);
    }
    if (!VoodooRunning) continue;
    RunFrame();
  }
  DITerm();
  grGlideShutdown();
  return static_cast<int>(msg.wParam);
}
