// Key names of the scripted input and demos, as the game's virtual-key
// codes.
#include <cctype>
#include <string>

#include "events/grammar.h"
#include "events/key_codes.h"

namespace {
// Both directions use this one table: VkFromKeyName searches it by name, KeyNameFromVk by code.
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

// The cast to unsigned char matters: std::tolower is undefined for a negative char.
std::string Lower(const std::string& text) {
  std::string lower;
  for (char c : text) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return lower;
}

int FunctionKey(int number) { return number >= 1 && number <= 12 ? VK_F1 + number - 1 : 0; }
}  // namespace

// Returns 0 when the name is no key, which ParseEvent reports as an unknown key.
int VkFromKeyName(const std::string& name) {
  std::string lower = Lower(name);
  // Letters and digits are their upper-case character codes, so "a" gives 65. A lone "f" is the
  // letter, taken before the function keys below.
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
  // At least one digit and at most three, so std::stoi can neither throw nor overflow; "vk256"
  // gives 0.
  if (lower.size() >= 3 && lower.size() <= 5 && lower.rfind("vk", 0) == 0 &&
      lower.find_first_not_of("0123456789", 2) == std::string::npos) {
    int code = std::stoi(lower.substr(2));
    return code >= 1 && code <= 255 ? code : 0;
  }
  // A leading zero is refused ("f05"), and "f13" gets 0 from FunctionKey.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
      std::isdigit(static_cast<unsigned char>(lower[1])) &&
      (lower.size() == 2 || std::isdigit(static_cast<unsigned char>(lower[2]))) && lower[1] != '0') {
    return FunctionKey(std::stoi(lower.substr(1)));
  }
  return 0;
}

std::string KeyNameFromVk(int vk) {
  if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9')) {
    return std::string(1, static_cast<char>(vk));
  }
  if (vk >= VK_F1 && vk <= VK_F12) return "F" + std::to_string(vk - VK_F1 + 1);
  if (vk >= VK_NUMPAD0 && vk <= VK_NUMPAD0 + 9) return "Num" + std::to_string(vk - VK_NUMPAD0);
  for (const NamedKey& key : kNamedKeys) {
    if (key.vk == vk) return key.name;
  }
  // Every code from 1 to 255 reads back as itself: 1 is written "vk1", which VkFromKeyName turns
  // into 1 again.
  return "vk" + std::to_string(vk);
}
