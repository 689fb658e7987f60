// Synthetic SDL events for tests (see event_injection.h). The reverse of the virtual-key
// translation is found by asking the translation itself, so the two can never disagree.
#include "platform/event_injection.h"

#include <SDL.h>
#include <cstring>

#include "platform/frame_window.h"
#include "platform/virtual_keys.h"

namespace platform {

namespace {

// Builds SDL events in zeroed structures, addresses them to a window by its native id and queues
// them for the next pump. Each injector answers false for a window without a native one, and the
// key injector first searches for an SDL key that translates to the requested virtual key. All of
// them end in this push, which needs SDL's event subsystem running. SDL_PushEvent answers 1 only
// when the event was queued; 0 means a filter dropped it and a negative value is an error, so both
// count as failure here.
bool push(SDL_Event& e) { return SDL_WasInit(SDL_INIT_EVENTS) && SDL_PushEvent(&e) == 1; }

}  // namespace

// Asks for the key on each scancode under the current keyboard layout and takes the first that
// translates to the code, so the answer can change with the layout. When nothing matches, scancode
// is left unwritten.
int sdlKeyForVirtualKey(int virtualKey, int* scancode)
{
    // Scancodes in SDL's order put the main keys before their duplicates (left Ctrl before
    // right Ctrl, Return before the keypad's Enter).
    for (int s = 1; s < SDL_NUM_SCANCODES; ++s) {
        const SDL_Keycode key = SDL_GetKeyFromScancode(static_cast<SDL_Scancode>(s));
        if (key == SDLK_UNKNOWN)
            continue;
        if (virtualKeyFromSdl(key, s) == virtualKey) {
            if (scancode)
                *scancode = s;
            return key;
        }
    }
    return 0;
}

bool injectKey(const FrameWindow& window, int virtualKey, bool down, bool alt, bool repeat)
{
    if (!window.nativeWindow())
        return false;
    int scancode = 0;
    const int key = sdlKeyForVirtualKey(virtualKey, &scancode);
    if (key == 0)
        return false;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.timestamp = SDL_GetTicks();
    e.key.windowID = window.nativeId();
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = static_cast<SDL_Scancode>(scancode);
    // The modifier travels in this event only; pushing it does not change the keyboard state that
    // SDL itself keeps.
    e.key.keysym.mod = alt ? KMOD_LALT : KMOD_NONE;
    return push(e);
}

bool injectText(const FrameWindow& window, const char* text)
{
    // The event's text array has 32 bytes including the terminating zero, so 31 bytes pass and 32
    // are refused; the strcpy below relies on this bound.
    if (!window.nativeWindow() || !text || std::strlen(text) >= SDL_TEXTINPUTEVENT_TEXT_SIZE)
        return false;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_TEXTINPUT;
    e.text.timestamp = SDL_GetTicks();
    e.text.windowID = window.nativeId();
    std::strcpy(e.text.text, text);
    return push(e);
}

bool injectMouseMove(const FrameWindow& window, int x, int y)
{
    if (!window.nativeWindow())
        return false;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_MOUSEMOTION;
    e.motion.timestamp = SDL_GetTicks();
    e.motion.windowID = window.nativeId();
    // The position exists only in the event; the real pointer stays where it is.
    e.motion.x = x;
    e.motion.y = y;
    e.motion.xrel = 1;  // a move that moves
    return push(e);
}

bool injectMouseButton(const FrameWindow& window, bool left, bool down, int x, int y)
{
    if (!window.nativeWindow())
        return false;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.timestamp = SDL_GetTicks();
    e.button.windowID = window.nativeId();
    e.button.button = left ? SDL_BUTTON_LEFT : SDL_BUTTON_RIGHT;
    e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return push(e);
}

bool injectWindowEvent(const FrameWindow& window, InjectedWindowEvent event)
{
    if (!window.nativeWindow())
        return false;
    SDL_Event e;
    std::memset(&e, 0, sizeof e);
    e.type = SDL_WINDOWEVENT;
    e.window.timestamp = SDL_GetTicks();
    e.window.windowID = window.nativeId();
    // Only the kind of event is filled in. The two data fields stay 0, so a SIZE_CHANGED event
    // carries no size.
    switch (event) {
    case InjectedWindowEvent::CLOSE: e.window.event = SDL_WINDOWEVENT_CLOSE; break;
    case InjectedWindowEvent::FOCUS_LOST: e.window.event = SDL_WINDOWEVENT_FOCUS_LOST; break;
    case InjectedWindowEvent::FOCUS_GAINED: e.window.event = SDL_WINDOWEVENT_FOCUS_GAINED; break;
    case InjectedWindowEvent::SIZE_CHANGED: e.window.event = SDL_WINDOWEVENT_SIZE_CHANGED; break;
    }
    return push(e);
}

}  // namespace platform
