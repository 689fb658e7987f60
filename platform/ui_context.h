// The immediate-mode UI (Dear ImGui) of a frame window: started with the window's GL
// context, fed the window's events before the window sees them, drawn once a frame.
#pragma once

union SDL_Event;

namespace platform {

class FrameWindow;

// Starts the UI for a window whose GL context is current. False when it cannot.
bool startUi(FrameWindow& window);
void stopUi(FrameWindow& window);
bool uiRunning();

// Passes an event to the UI; the window then skips what the UI wants.
void uiProcessEvent(const SDL_Event& event);
// Whether the UI wants the keyboard: a widget is being edited, or a UI window that holds the
// keyboard focus (the console panes, a dialog, an open menu) claimed it in the last frame.
bool uiWantsKeyboard();
// Whether a click at (x, y), window coordinates, belongs to the UI: it lands on one of the
// UI's windows as they were last drawn (the menu bar, the console, a dialog), or a menu is
// open. Decided where the click is, not where the pointer was in the last frame.
bool uiTakesClickAt(int x, int y);
// Whether a menu (or another popup) of the UI is open.
bool uiMenuOpen();

// The text that the key being handled now produces must not reach the UI: a key that opens
// the console would otherwise type itself into the console's input line. In force until the
// next key-down or the next UI frame, whichever comes first.
void uiSwallowTextInput();

// One UI frame: begin, then the window's widgets (platform/ui.h), then end (drawn).
void beginUiFrame();
void endUiFrame();

// For the widgets (platform/ui.cpp): a window with the keyboard focus keeps the keys from
// the application in the next events.
void uiClaimKeyboard();

}  // namespace platform
