// Translation of SDL keys into the desktop's virtual-key codes. Letters and digits map to
// their upper-case ASCII codes; both Ctrl keys are VK_CONTROL, both Shift keys VK_SHIFT.
#include "platform/virtual_keys.h"

#include <SDL.h>

namespace platform {

namespace {

struct KeyPair {
    SDL_Keycode sdl;
    int vk;
};

// Searched by keycode alone. Several SDL keys may share one code, as Return and keypad Enter both
// give 13, so a code cannot be turned back into a single key. Plain numbers stand where
// virtual_keys.h has no constant.
const KeyPair NAMED_KEYS[] = {
    {SDLK_BACKSPACE, VK_BACK},
    {SDLK_TAB, VK_TAB},
    {SDLK_RETURN, VK_RETURN},
    {SDLK_KP_ENTER, VK_RETURN},
    {SDLK_LSHIFT, VK_SHIFT},
    {SDLK_RSHIFT, VK_SHIFT},
    {SDLK_LCTRL, VK_CONTROL},
    {SDLK_RCTRL, VK_CONTROL},
    {SDLK_LALT, VK_MENU},
    {SDLK_RALT, VK_MENU},
    {SDLK_PAUSE, VK_PAUSE},
    {SDLK_CAPSLOCK, VK_CAPITAL},
    {SDLK_ESCAPE, VK_ESCAPE},
    {SDLK_SPACE, VK_SPACE},
    {SDLK_PAGEUP, VK_PRIOR},
    {SDLK_PAGEDOWN, VK_NEXT},
    {SDLK_END, VK_END},
    {SDLK_HOME, VK_HOME},
    {SDLK_LEFT, VK_LEFT},
    {SDLK_UP, VK_UP},
    {SDLK_RIGHT, VK_RIGHT},
    {SDLK_DOWN, VK_DOWN},
    {SDLK_PRINTSCREEN, 44},
    {SDLK_INSERT, VK_INSERT},
    {SDLK_DELETE, VK_DELETE},
    {SDLK_LGUI, 91},
    {SDLK_RGUI, 92},
    {SDLK_APPLICATION, 93},
    {SDLK_KP_MULTIPLY, VK_MULTIPLY},
    {SDLK_KP_PLUS, VK_ADD},
    {SDLK_KP_COMMA, VK_SEPARATOR},
    {SDLK_KP_MINUS, VK_SUBTRACT},
    {SDLK_KP_PERIOD, VK_DECIMAL},
    {SDLK_KP_DIVIDE, VK_DIVIDE},
    {SDLK_NUMLOCKCLEAR, VK_NUMLOCK},
    {SDLK_SCROLLLOCK, VK_SCROLL},
    {SDLK_SEMICOLON, 186},
    {SDLK_EQUALS, 187},
    {SDLK_COMMA, 188},
    {SDLK_MINUS, 189},
    {SDLK_PERIOD, 190},
    {SDLK_SLASH, 191},
    {SDLK_BACKQUOTE, 192},
    {SDLK_LEFTBRACKET, VK_OEM_OPEN_BRACKET},
    {SDLK_BACKSLASH, 220},
    {SDLK_RIGHTBRACKET, VK_OEM_CLOSE_BRACKET},
    {SDLK_QUOTE, 222},
};

}  // namespace

// Tries the contiguous ranges first, then the table. Everything goes by keycode, which follows the
// keyboard layout, except the number pad's digits, which go by scancode.
int virtualKeyFromSdl(int32_t keycode, int32_t scancode)
{
    // SDL's letter keycodes are lower-case ASCII: SDLK_c is 99, so 'A' + (99 - 97) gives 67, 'C'.
    if (keycode >= SDLK_a && keycode <= SDLK_z)
        return 'A' + (keycode - SDLK_a);
    if (keycode >= SDLK_0 && keycode <= SDLK_9)
        return '0' + (keycode - SDLK_0);
    if (keycode >= SDLK_F1 && keycode <= SDLK_F12)
        return VK_F1 + (keycode - SDLK_F1);
    // SDL's keycodes leave a gap between F12 and F13, so one range test cannot cover both runs;
    // the virtual-key codes run on, F13 being 124.
    if (keycode >= SDLK_F13 && keycode <= SDLK_F24)
        return VK_F12 + 1 + (keycode - SDLK_F13);
    // The number pad's digits by position, whatever Num Lock says.
    if (scancode >= SDL_SCANCODE_KP_1 && scancode <= SDL_SCANCODE_KP_9)
        return VK_NUMPAD0 + 1 + (scancode - SDL_SCANCODE_KP_1);
    // SDL places keypad 0 after 9, while VK_NUMPAD0 comes before the code for 1, hence a separate
    // test.
    if (scancode == SDL_SCANCODE_KP_0)
        return VK_NUMPAD0;
    for (const KeyPair& k : NAMED_KEYS)
        if (k.sdl == keycode)
            return k.vk;
    return 0;
}

}  // namespace platform
