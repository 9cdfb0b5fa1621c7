// The browser's keys as the game's virtual-key codes.
#pragma once

// code: the KeyboardEvent's physical key ("KeyA", "Numpad8", "AltLeft");
// key: what it means now ("8", or "ArrowUp" with Num Lock off).
// 0 when the game has no code for it.
int VkFromWebKey(const char* code, const char* key);

// The keys the browser keeps, which the page leaves to it: the function
// keys the game has no use for (F5 reloads, F11 is the full screen, F12
// the developer's tools), and with Ctrl or Meta held every key but the
// game's camera keys and the modifiers themselves (Ctrl+R, Ctrl+W, Ctrl+T,
// Ctrl+L, Ctrl+Shift+I; the camera's Z and X are no browser's keys), with
// Alt held every key but Alt+Enter.
bool BrowserKeepsKey(int vk, bool ctrl, bool alt, bool meta);
