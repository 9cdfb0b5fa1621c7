// The game's virtual-key code of an SDL key.
#pragma once

int VkFromSdlKey(int sdl_keycode, bool num_lock);  // 0 when the game has no code for it
