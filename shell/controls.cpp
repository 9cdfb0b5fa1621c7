// Placeholder controls.
#include "shell/controls.h"

#include "shell/camera.h"

view_t Camera;
Matrix rotn, rotm;
const int CameraViews[22][5] = {};
int CameraMode = 13;
float speed;
float HeadCos = 1, HeadSin = 0;
float CamStepX, CamStepZ;
float dx1, dy1, dz1;

void PlaceCameraPreset(int) {}
void ChooseControlRate(void) {}
void HandleCameraModeKey(void) {}
void HandleHeightPitchKeys(void) {}
void ClearCameraStep(void) {}
void SteerWithMouse(void) {}
void HandleWalkTurnKeys(void) {}
void FollowCameraMode(void) {}
void RebuildViewIfNeeded(void) {}
