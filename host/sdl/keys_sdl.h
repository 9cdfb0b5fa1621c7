// The system's key codes as the game's virtual-key codes.
#pragma once

int VkFromSdlKey(int sdl_keycode, bool num_lock);  // 0 when the game has no code for it
