// The camera record and the view matrices that every drawing uses.
#pragma once
#include "render/math3d.h"

// A camera or eye: position, heading (yaw, degrees, 0 looks along +z and a
// larger yaw turns left), elevation (pitch, degrees), the rebuild flag and
// the focal length in pixels.
struct view_t {
  float x, y, z;
  float yaw;
  float pitch;
  float roll;
  int flag;
  float zoom;
};

extern view_t Camera;
extern Matrix rotn;  // rotation about y by Camera.yaw
extern Matrix rotm;  // rotation about x by Camera.pitch
extern const int CameraViews[22][5];  // x, y, z, yaw, pitch of the preset views
