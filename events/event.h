// One input from outside the program, whichever way it came: from the
// window system through a back-end, from a line of the scripted input or a
// demo, or from the clock. Every kind of outside input is one kind here.
#pragma once

enum class EventKind {
  kKey,     // code: the virtual-key code; down
  kMouse,   // the mouse device's own motion events: x, y (either may be 0)
  kMotion,  // pointer motion as the window system reports it: x, y
  kWheel,   // x: the wheel's count (120 a notch)
  kButton,  // code: button 0 left, 1 right, 2 middle, 3 x1; down
  kFocus,   // down: gained; held: the buttons down (bit n for button n)
  kSize,    // the client area's width x and height y
  kMove,    // the window's position x, y
  kClose,   // the window is asked to close
  kClock,   // x: a reading of the millisecond clock
  kSeed,    // x: the seed of the random generator
  kPadButton,  // code: a PadButton; down
  kPadAxis,    // code: a PadAxis; x: its value as the game takes it
  kPause,      // the game pauses (as P does, but never resumes): the window lost the focus
  kHome,       // the camera goes back to its start-up place and view (H in the window)
};

// The gamepad's buttons and stick axes the game uses.
enum PadButton {
  kPadA, kPadB, kPadX, kPadY, kPadBack, kPadStart, kPadLeftShoulder, kPadRightShoulder,
  kPadButtons
};
enum PadAxis { kPadLeftX, kPadLeftY, kPadRightX, kPadRightY, kPadAxes };
// A stick's full travel either way as the window system reports it (up and
// left negative), and the largest value an axis takes once the settings
// are applied: full travel at the highest paddle speed.
constexpr long kPadFullTravel = 32767;
constexpr long kPadMostValue = kPadFullTravel * 10;

struct InputEvent {
  EventKind kind = EventKind::kClose;
  long frame = 0;  // the frame whose message pump takes it in
  int code = 0;
  bool down = false;
  unsigned held = 0;
  long long x = 0, y = 0;  // 64 bits on every target: a seed takes all of unsigned int
};

// How many buttons the mouse has, their names on the lines.
constexpr int kMouseButtons = 4;
