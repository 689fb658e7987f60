// Virtual-key codes of the desktop, which the stored key bindings use, and the translation
// of SDL key codes into them.
#pragma once

#include <cstdint>

namespace platform {

constexpr int VK_BACK = 8, VK_TAB = 9, VK_RETURN = 13, VK_SHIFT = 16, VK_CONTROL = 17, VK_MENU = 18, VK_PAUSE = 19,
              VK_CAPITAL = 20, VK_ESCAPE = 27, VK_SPACE = 32, VK_PRIOR = 33, VK_NEXT = 34, VK_END = 35, VK_HOME = 36,
              VK_LEFT = 37, VK_UP = 38, VK_RIGHT = 39, VK_DOWN = 40, VK_INSERT = 45, VK_DELETE = 46, VK_NUMPAD0 = 96,
              VK_MULTIPLY = 106, VK_ADD = 107, VK_SEPARATOR = 108, VK_SUBTRACT = 109, VK_DECIMAL = 110, VK_DIVIDE = 111,
              VK_F1 = 112, VK_F9 = 120, VK_F12 = 123, VK_NUMLOCK = 144, VK_SCROLL = 145, VK_OEM_OPEN_BRACKET = 219,
              VK_OEM_CLOSE_BRACKET = 221;

// The virtual-key code of an SDL key (SDL_Keycode and SDL_Scancode as plain integers);
// 0 for keys without one.
int virtualKeyFromSdl(int32_t keycode, int32_t scancode);

}  // namespace platform
