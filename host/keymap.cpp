// Key names of the scripted input and the system's key codes, as the
// game's virtual-key codes.
#include <SDL.h>

#include <cctype>
#include <string>

#include "host/win32.h"
#include "host/window_layer.h"

namespace {
// One table serves both directions: VkFromKeyName compares the names without regard to case, and
// KeyNameFromVk returns them spelled as here.
struct NamedKey {
  const char* name;
  int vk;
};
// Spelled as the scripted input and a demo file write them; read in any case.
const NamedKey kNamedKeys[] = {
    {"Shift", VK_SHIFT}, {"Ctrl", VK_CONTROL}, {"Alt", VK_MENU},      {"Home", VK_HOME},
    {"End", VK_END},     {"PageUp", VK_PRIOR}, {"PageDown", VK_NEXT}, {"Up", VK_UP},
    {"Down", VK_DOWN},   {"Left", VK_LEFT},    {"Right", VK_RIGHT},   {"Enter", VK_RETURN},
    {"Escape", VK_ESCAPE}, {"Space", VK_SPACE},
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which a
// plain char can hold.
std::string Lower(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

int FunctionKey(int number) { return number >= 1 && number <= 12 ? VK_F1 + number - 1 : 0; }
}  // namespace

// Tries each form of name in turn and returns 0 when none fits; PostKeyEvent refuses that code.
int VkFromKeyName(const std::string& name) {
  std::string lower = Lower(name);
  // Letters and digits have their upper-case ASCII value as virtual-key code, so "a" and "A" both
  // give 65. A lone "f" is taken here as the letter.
  if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0]))) {
    return std::toupper(static_cast<unsigned char>(lower[0]));
  }
  for (const NamedKey& key : kNamedKeys) {
    if (lower == Lower(key.name)) return key.vk;
  }
  // The keypad's digits, and any other code by its number ("vk96").
  if (lower.size() == 4 && lower.rfind("num", 0) == 0 &&
      std::isdigit(static_cast<unsigned char>(lower[3]))) {
    return VK_NUMPAD0 + (lower[3] - '0');
  }
  // At most three digits can follow "vk", so stoi cannot overflow; "vk300" gets this far and gives
  // 0.
  if (lower.size() >= 3 && lower.size() <= 5 && lower.rfind("vk", 0) == 0 &&
      lower.find_first_not_of("0123456789", 2) == std::string::npos) {
    int code = std::stoi(lower.substr(2));
    return code >= 1 && code <= 255 ? code : 0;
  }
  // A leading zero is refused, so "f01" is no key, while "f13" is turned down by the range check
  // in FunctionKey.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
      std::isdigit(static_cast<unsigned char>(lower[1])) &&
      (lower.size() == 2 || std::isdigit(static_cast<unsigned char>(lower[2]))) && lower[1] != '0') {
    return FunctionKey(std::stoi(lower.substr(1)));
  }
  return 0;
}

// For codes 1 to 255 the result reads back through VkFromKeyName as the same code; the numbered
// form at the end covers keys without a name.
std::string KeyNameFromVk(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    return std::string(1, static_cast<char>(vk));
  }
  if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return "Num" + std::to_string(vk - VK_NUMPAD0);
  for (const NamedKey& key : kNamedKeys) {
    if (key.vk == vk) return key.name;
  }
  return "vk" + std::to_string(vk);
}

int VkFromSdlKey(int key, bool num_lock) {
  // With Num Lock off the keypad is a second set of arrows and page keys.
  if (!num_lock) {
    // Keys without a case here go on to the tests below.
    switch (key) {
      case SDLK_KP_8: return VK_UP;
      case SDLK_KP_2: return VK_DOWN;
      case SDLK_KP_4: return VK_LEFT;
      case SDLK_KP_6: return VK_RIGHT;
      case SDLK_KP_7: return VK_HOME;
      case SDLK_KP_1: return VK_END;
      case SDLK_KP_9: return VK_PRIOR;
      case SDLK_KP_3: return VK_NEXT;
      default: break;
    }
  }
  // SDL numbers the keypad 1 to 9 and then 0, so 0 needs a test of its own.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return VK_NUMPAD0;
  // SDL's letter codes are lower-case ASCII: SDLK_c is 2 past SDLK_a and gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
    // Left and right modifiers share one code, the one the key names use too.
    case SDLK_LSHIFT: case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL: case SDLK_RCTRL: return VK_CONTROL;
    case SDLK_LALT: case SDLK_RALT: return VK_MENU;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_RETURN: case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_SPACE: return VK_SPACE;
    default: return 0;
  }
}
