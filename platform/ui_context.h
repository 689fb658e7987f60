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
bool uiWantsKeyboard();
bool uiWantsMouse();

// One UI frame: begin, then the window's widgets (platform/ui.h), then end (drawn).
void beginUiFrame();
void endUiFrame();

} // namespace platform
