// Inside the window layer: what its parts (the message queue, the console
// surface, the back-end's window, the key map and the scripted input)
// share. Nothing outside host/ and events/ includes this.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "board/display_port.h"
#include "host/backend.h"
#include "host/win32.h"

// --- The message queue (messages.cpp) ---
// Sends a message to the window procedure at once (as the system does for
// creation, showing and destruction).
LRESULT SendWindowMessage(UINT message, WPARAM wparam, LPARAM lparam);

// --- The console surface (console_surface.cpp) ---
bool ConsoleLoadFont(std::string& error);
// A new window's console: width by height pixels, all white.
void ConsoleClear(int width, int height);

// --- The 3D display state (display.cpp) ---
// The display the board presents on, registered at start-up.
extern const DisplayPort kHostDisplay;

// --- Key names and codes (keymap.cpp) ---
int VkFromKeyName(const std::string& name);  // 0 when unknown
// The name VkFromKeyName reads back as vk: "A", "7", "F2", "Shift", "Num4",
// and "vkN" for a code without a name of its own.
std::string KeyNameFromVk(int vk);
