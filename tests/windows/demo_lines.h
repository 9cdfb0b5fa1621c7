// The demo lines that pad events become once the window layer took them
// (its dead zone and speed applied; what changed nothing is not written).
// Apart from the tests that include the system's windows.h, whose names
// the game's own window layer (host/win32.h) has too.
#pragma once
#include <string>
#include <vector>

#include "events/event.h"

std::vector<std::string> DemoLinesOf(const std::vector<InputEvent>& events);
// The pad as the layer knows it forgotten (a new window).
void ForgetThePad(void);
