// The browser's keys as the game's virtual-key codes, as the native window
// maps SDL's: letters and digits by their key, the keypad by Num Lock.
#include "host/web/keys_web.h"

#include <cstdlib>
#include <cstring>

#include "host/window_api.h"

namespace {
struct CodeKey {
  const char* code;
  int vk;
};
const CodeKey kCodes[] = {
    {"ShiftLeft", VK_SHIFT},  {"ShiftRight", VK_SHIFT},    {"ControlLeft", VK_CONTROL},
    {"ControlRight", VK_CONTROL}, {"AltLeft", VK_MENU},    {"AltRight", VK_MENU},
    {"Home", VK_HOME},        {"End", VK_END},             {"PageUp", VK_PRIOR},
    {"PageDown", VK_NEXT},    {"ArrowUp", VK_UP},          {"ArrowDown", VK_DOWN},
    {"ArrowLeft", VK_LEFT},   {"ArrowRight", VK_RIGHT},    {"Enter", VK_RETURN},
    {"NumpadEnter", VK_RETURN}, {"Escape", VK_ESCAPE},     {"Space", VK_SPACE},
};

// With Num Lock off the keypad is a second set of arrows and page keys;
// its 5 and 0 stay keypad digits, as on the native window.
int KeypadWithoutNumLock(int digit) {
  switch (digit) {
    case 8: return VK_UP;
    case 2: return VK_DOWN;
    case 4: return VK_LEFT;
    case 6: return VK_RIGHT;
    case 7: return VK_HOME;
    case 1: return VK_END;
    case 9: return VK_PRIOR;
    case 3: return VK_NEXT;
    default: return 0;
  }
}

bool StartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}
}  // namespace

int VkFromWebKey(const char* code, const char* key) {
  if (!code || !key) return 0;
  size_t length = std::strlen(code);
  if (StartsWith(code, "Key") && length == 4 && code[3] >= 'A' && code[3] <= 'Z') return code[3];
  if (StartsWith(code, "Digit") && length == 6 && code[5] >= '0' && code[5] <= '9') return code[5];
  if (StartsWith(code, "Numpad") && length == 7 && code[6] >= '0' && code[6] <= '9') {
    int digit = code[6] - '0';
    bool num_lock = key[0] >= '0' && key[0] <= '9' && key[1] == 0;
    if (!num_lock && KeypadWithoutNumLock(digit)) return KeypadWithoutNumLock(digit);
    return VK_NUMPAD0 + digit;
  }
  if (code[0] == 'F' && length >= 2 && length <= 3) {
    int number = std::atoi(code + 1);
    if (number >= 1 && number <= 12) return VK_F1 + number - 1;
  }
  for (const CodeKey& entry : kCodes) {
    if (std::strcmp(code, entry.code) == 0) return entry.vk;
  }
  return 0;
}

bool BrowserKeepsKey(int vk, bool ctrl, bool alt, bool meta) {
  // The game's function keys: F1 (its keys' words), F2 (quit), F10 (the
  // window's menu key).
  if (vk >= VK_F1 && vk <= VK_F12) return vk != VK_F1 && vk != VK_F2 && vk != VK_F10;
  const bool modifier = vk == VK_SHIFT || vk == VK_CONTROL || vk == VK_MENU;
  if (modifier) return false;
  if (alt) return vk != VK_RETURN;
  if (ctrl || meta) {
    switch (vk) {
      case VK_UP: case VK_DOWN: case VK_LEFT: case VK_RIGHT:
      case VK_PRIOR: case VK_NEXT: case VK_HOME: case VK_END: case 'Z': case 'X':
        return false;  // the camera, slower with Ctrl
      default:
        return true;
    }
  }
  return false;
}
