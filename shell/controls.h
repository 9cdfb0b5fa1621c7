// The keyboard and mouse controls of the camera and the paddle, and the
// camera modes: the steps of the frame that WinMain runs in order.
#pragma once

extern int CameraMode;  // 0 free, 1 facing the centre, 2 ball, 3 paddle, 4..21 presets
extern float speed;     // this frame's control rate
extern float HeadCos, HeadSin;  // cos and sin of Camera.yaw as of the last rebuild
extern float CamStepX, CamStepZ;  // this frame's camera step
extern float dx1, dy1, dz1;       // the paddle's-eye terms of mode 3

void PlaceCameraPreset(int row);  // copies a preset row, zoom 1024, flag 1
void ChooseControlRate(void);     // Shift 16, Ctrl 1, M 128, else 8
void HandleCameraModeKey(void);   // R: next camera mode
void HandleCameraHomeKey(void);   // H: the camera's start-up place and view
extern int CameraHomeAsked;       // set by the window's home message (H), once a press
// The first camera mode and view, as the game starts.
constexpr int kStartCameraMode = 13;
void HandleHeightPitchKeys(void); // Home, End, Page Up, Page Down
void ClearCameraStep(void);
void SteerWithMouse(void);        // GDy then GDx: paddle, or camera with the right button
void SteerWithPad(void);          // the sticks: paddle and camera
void HandleWalkTurnKeys(void);    // Up, Down, Left, Right, Z, X; then the step is applied
void FollowCameraMode(void);      // modes 2 and 3, after the collision step
void RebuildViewIfNeeded(void);   // when Camera.flag is set or the step is not zero
