// Dear ImGui on SDL2 and the fixed-function OpenGL back end. One UI context exists at a
// time, tied to the main window's GL context. The back end samples key and button states
// once a frame, so events that come and go between two frames are fed to it one frame
// apart: a key pressed and released before the next frame still counts as pressed, and a
// click is seen where it happened, not where the pointer is by the time the frame begins.
#include "platform/ui_context.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <bitset>
#include <imgui.h>
#include <imgui_internal.h>
#include <vector>

#include "platform/frame_window.h"

namespace platform {

namespace {

FrameWindow* uiWindow = nullptr;
bool keyboardClaimed = false;  // by a focused UI window in the last frame
bool claimThisFrame = false;
bool swallowText = false;

// Key events not yet given to the back end, in their order (with a change of focus that came
// after them: the back end releases every key when the window loses the focus, and a key
// pressed before that still counts), and the keys given as pressed since the current frame
// began (their release waits for the next frame).
std::vector<SDL_Event> heldKeyEvents;
std::bitset<SDL_NUM_SCANCODES> pressedThisFrame;

// The pointer as the events tell it, in window coordinates; a press since the last frame
// fixes where that frame sees the pointer.
bool havePointer = false;
ImVec2 pointer;
bool havePress = false;
ImVec2 pressPoint;

void feedHeldKeyEvents()
{
    size_t fed = 0;
    for (; fed < heldKeyEvents.size(); ++fed) {
        const SDL_Event& e = heldKeyEvents[fed];
        const bool key = e.type == SDL_KEYDOWN || e.type == SDL_KEYUP;
        const int scancode = key ? e.key.keysym.scancode : 0;
        if (key && (scancode < 0 || scancode >= SDL_NUM_SCANCODES))
            continue;
        if (e.type == SDL_KEYUP && pressedThisFrame.test(static_cast<size_t>(scancode)))
            break;  // this release and everything after it wait for the next frame
        if (e.type == SDL_KEYDOWN)
            pressedThisFrame.set(static_cast<size_t>(scancode));
        ImGui_ImplSDL2_ProcessEvent(&e);
    }
    heldKeyEvents.erase(heldKeyEvents.begin(), heldKeyEvents.begin() + static_cast<long>(fed));
}

void notePointer(const SDL_Event& event)
{
    if (event.type == SDL_MOUSEMOTION) {
        pointer = ImVec2(static_cast<float>(event.motion.x), static_cast<float>(event.motion.y));
        havePointer = true;
    } else if (event.type == SDL_MOUSEBUTTONDOWN || event.type == SDL_MOUSEBUTTONUP) {
        pointer = ImVec2(static_cast<float>(event.button.x), static_cast<float>(event.button.y));
        havePointer = true;
        if (event.type == SDL_MOUSEBUTTONDOWN && !havePress) {
            havePress = true;
            pressPoint = pointer;
        }
    }
}

void forgetInput()
{
    heldKeyEvents.clear();
    pressedThisFrame.reset();
    havePointer = havePress = false;
}

}  // namespace

bool startUi(FrameWindow& window)
{
    if (uiWindow || !window.nativeWindow() || !window.glContext)
        return false;
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini beside the program
    io.LogFilename = nullptr;
    // Mouse look hides the cursor; the back end must not show it again every frame.
    io.ConfigFlags |= ImGuiConfigFlags_NoMouseCursorChange;
    ImGui::StyleColorsDark();
    // Opaque windows: a dialog over the console must not let the console's text show through.
    ImGuiStyle& style = ImGui::GetStyle();
    style.Colors[ImGuiCol_WindowBg].w = 1.0f;
    style.Colors[ImGuiCol_PopupBg].w = 1.0f;
    if (!ImGui_ImplSDL2_InitForOpenGL(window.nativeWindow(), window.glContext) || !ImGui_ImplOpenGL2_Init()) {
        ImGui::DestroyContext();
        return false;
    }
    uiWindow = &window;
    forgetInput();
    window.enableUi(true);
    return true;
}

void stopUi(FrameWindow& window)
{
    if (uiWindow != &window)
        return;
    ImGui_ImplOpenGL2_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
    uiWindow = nullptr;
    keyboardClaimed = claimThisFrame = swallowText = false;
    forgetInput();
    window.enableUi(false);
}

bool uiRunning() { return uiWindow != nullptr; }

void uiProcessEvent(const SDL_Event& event)
{
    if (!uiWindow)
        return;
    if (event.type == SDL_KEYDOWN)
        swallowText = false;
    else if (event.type == SDL_TEXTINPUT && swallowText)
        return;
    const bool focusChange = event.type == SDL_WINDOWEVENT && (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST ||
                                                               event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED);
    if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP || (focusChange && !heldKeyEvents.empty())) {
        heldKeyEvents.push_back(event);
        feedHeldKeyEvents();
        return;
    }
    notePointer(event);
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool uiWantsKeyboard() { return uiWindow && (ImGui::GetIO().WantCaptureKeyboard || keyboardClaimed); }

void uiSwallowTextInput() { swallowText = true; }

void uiClaimKeyboard() { claimThisFrame = true; }

bool uiTakesClickAt(int x, int y)
{
    if (!uiWindow)
        return false;
    // An open menu or popup takes every click: one outside it closes it, as on the desktop.
    if (uiMenuOpen())
        return true;
    const ImVec2 point(static_cast<float>(x), static_cast<float>(y));
    for (const ImGuiWindow* w : GImGui->Windows) {
        if (w->Active && !w->Hidden && !(w->Flags & ImGuiWindowFlags_NoMouseInputs) && w->Rect().Contains(point))
            return true;
    }
    return false;
}

bool uiMenuOpen() { return uiWindow && ImGui::IsPopupOpen(nullptr, ImGuiPopupFlags_AnyPopup); }

void beginUiFrame()
{
    if (!uiWindow)
        return;
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The back end asked the system where the pointer is now; the events say where it was.
    ImGuiIO& io = ImGui::GetIO();
    if (havePress)
        io.MousePos = pressPoint;
    else if (havePointer)
        io.MousePos = pointer;
    havePress = false;
    ImGui::NewFrame();
    claimThisFrame = false;
    // A key's text arrives in the same batch of events as the key itself, before the next
    // frame: text after that was typed on purpose.
    swallowText = false;
}

void endUiFrame()
{
    if (!uiWindow)
        return;
    keyboardClaimed = claimThisFrame;
    ImGui::Render();
    ImGui_ImplOpenGL2_RenderDrawData(ImGui::GetDrawData());
    // This frame has seen the keys pressed before it: their releases may follow now.
    pressedThisFrame.reset();
    feedHeldKeyEvents();
}

}  // namespace platform
