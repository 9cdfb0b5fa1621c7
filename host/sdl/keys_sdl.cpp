// SDL's key codes as the game's virtual-key codes.
#include "host/sdl/keys_sdl.h"

#include <SDL.h>

#include "events/key_codes.h"

int VkFromSdlKey(int key, bool num_lock) {
  // With Num Lock off the keypad is a second set of arrows and page keys.
  if (!num_lock) {
    // Keypad 5 and 0 are not in this switch, so they give their digit codes below whatever Num
    // Lock says.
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
  // SDL numbers keypad 1 to 9 in a row with 0 after 9, so 0 needs its own test; keypad 3 gives
  // VK_NUMPAD0 + 1 + 2, which is VK_NUMPAD3.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return VK_NUMPAD0 + 1 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return VK_NUMPAD0;
  // SDL's letter codes are lowercase ASCII while virtual keys use the capitals: 'c' is 2 past 'a'
  // and gives 'C'.
  if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
  if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
  // F13 and up lie outside this run and end as 0.
  if (key >= SDLK_F1 && key <= SDLK_F12) return VK_F1 + (key - SDLK_F1);
  switch (key) {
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
