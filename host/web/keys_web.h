// The browser's keys as the game's virtual-key codes.
#pragma once

// code: the KeyboardEvent's physical key ("KeyA", "Numpad8", "AltLeft");
// key: what it means now ("8", or "ArrowUp" with Num Lock off).
// 0 when the game has no code for it.
int VkFromWebKey(const char* code, const char* key);
