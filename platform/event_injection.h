// Synthetic input for tests: key, text, mouse and window events queued exactly as the
// user's own arrive, so they pass through the UI and the window's handlers at the next pump.
// Keys are given as virtual-key codes and sent as the SDL key that produces that code.
#pragma once

namespace platform {

class FrameWindow;

enum class InjectedWindowEvent { CLOSE, FOCUS_LOST, FOCUS_GAINED, SIZE_CHANGED };

// A key press or release; alt adds the Alt modifier, repeat marks an auto-repeat. False when
// the window has no native window or the code has no key.
bool injectKey(const FrameWindow& window, int virtualKey, bool down, bool alt = false, bool repeat = false);
// The text a printable key produces (UTF-8, at most 31 bytes).
bool injectText(const FrameWindow& window, const char* text);
// The pointer moved to (x, y) in window coordinates.
bool injectMouseMove(const FrameWindow& window, int x, int y);
bool injectMouseButton(const FrameWindow& window, bool left, bool down, int x, int y);
bool injectWindowEvent(const FrameWindow& window, InjectedWindowEvent event);

// The SDL key code that gives a virtual-key code (0 when none does); scancode receives the
// matching SDL scancode.
int sdlKeyForVirtualKey(int virtualKey, int* scancode);

}  // namespace platform
