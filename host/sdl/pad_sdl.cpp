/*
 * Turns SDL's game-controller events into the game's input events, for one pad at a time. The pad
 * in use is g_pad: added and removed events set or clear it, and button and axis events count only
 * when their instance id is its own. SDL's numbers are mapped to the game's codes, with -1 for
 * those left out, which PutButton and PutAxis drop before anything is queued.
 */
#include "host/sdl/pad_sdl.h"

#include <cstdio>
#include <string>

#include "host/overlay.h"

namespace {
SDL_GameController* g_pad = nullptr;

int ButtonOf(Uint8 button) {
  switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return kPadA;
    case SDL_CONTROLLER_BUTTON_B: return kPadB;
    case SDL_CONTROLLER_BUTTON_X: return kPadX;
    case SDL_CONTROLLER_BUTTON_Y: return kPadY;
    case SDL_CONTROLLER_BUTTON_BACK: return kPadBack;
    case SDL_CONTROLLER_BUTTON_START: return kPadStart;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return kPadLeftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return kPadRightShoulder;
    default: return -1;  // not one the game uses
  }
}

int AxisOf(Uint8 axis) {
  switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: return kPadLeftX;
    case SDL_CONTROLLER_AXIS_LEFTY: return kPadLeftY;
    case SDL_CONTROLLER_AXIS_RIGHTX: return kPadRightX;
    case SDL_CONTROLLER_AXIS_RIGHTY: return kPadRightY;
    default: return -1;  // the triggers
  }
}

// Compares instance ids, which stay with a controller while it is connected, not the device
// indexes that OpenFirstPad counts through. With no pad open nothing matches.
bool IsOurs(SDL_JoystickID id) {
  return g_pad && SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(g_pad)) == id;
}

// The pad's name as the player is told of it.
std::string PadName(SDL_GameController* pad) {
  const char* name = SDL_GameControllerName(pad);
  return name ? std::string(" (") + name + ")" : std::string();
}

void OpenFirstPad(void) {
  // A controller that fails to open leaves g_pad null, so the loop goes on to the next index.
  for (int i = 0; !g_pad && i < SDL_NumJoysticks(); i++) {
    if (SDL_IsGameController(i)) g_pad = SDL_GameControllerOpen(i);
  }
}

// Plugged in: the first pad takes over when none played.
void OpenAddedPad(void) {
  if (g_pad) return;
  OpenFirstPad();
  if (g_pad) OverlayNotice("gamepad plugged in" + PadName(g_pad));
}

void PutButton(std::vector<InputEvent>& events, int button, bool down) {
  if (button < 0) return;
  events.push_back({.kind = EventKind::kPadButton, .code = button, .down = down});
}

void PutAxis(std::vector<InputEvent>& events, int axis, long value) {
  if (axis < 0) return;
  events.push_back({.kind = EventKind::kPadAxis, .code = axis, .x = value});
}
}  // namespace

void StartPads(void) {
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
    std::fprintf(stderr, "quibbletronix: no gamepads: %s\n", SDL_GetError());
  }
}

// The range takes in remapping too, which HandlePadEvent leaves to its default case.
bool IsPadEvent(const SDL_Event& e) {
  return e.type >= SDL_CONTROLLERAXISMOTION && e.type <= SDL_CONTROLLERDEVICEREMAPPED;
}

void HandlePadEvent(const SDL_Event& e, std::vector<InputEvent>& events) {
  switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
      OpenAddedPad();
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      if (!IsOurs(e.cdevice.which)) break;
      // The name is read while the pad is still open, since closing it ends the use of g_pad.
      OverlayNotice("gamepad removed" + PadName(g_pad));
      SDL_GameControllerClose(g_pad);
      // Cleared before OpenAddedPad below, which returns at once while a pad is set.
      g_pad = nullptr;
      // Nothing stays held by a pad that is gone (what was not held does
      // not reach the game).
      for (int button = 0; button < kPadButtons; button++) PutButton(events, button, false);
      // 0 is a stick at its centre.
      for (int axis = 0; axis < kPadAxes; axis++) PutAxis(events, axis, 0);
      OpenAddedPad();
      break;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      if (IsOurs(e.cbutton.which)) {
        PutButton(events, ButtonOf(e.cbutton.button), e.type == SDL_CONTROLLERBUTTONDOWN);
      }
      break;
    case SDL_CONTROLLERAXISMOTION:
      if (IsOurs(e.caxis.which)) PutAxis(events, AxisOf(e.caxis.axis), e.caxis.value);
      break;
    default:
      break;
  }
}
