// Dear ImGui on SDL2 and the fixed-function OpenGL back end. One UI context exists at a
// time, tied to the main window's GL context.
#include "platform/ui_context.h"

#include <SDL.h>
#include <backends/imgui_impl_opengl2.h>
#include <backends/imgui_impl_sdl.h>
#include <imgui.h>

#include "platform/frame_window.h"

namespace platform {

namespace {

FrameWindow* uiWindow = nullptr;
bool keyboardClaimed = false;  // by a focused UI window in the last frame
bool claimThisFrame = false;
bool swallowText = false;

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
    ImGui_ImplSDL2_ProcessEvent(&event);
}

bool uiWantsKeyboard() { return uiWindow && (ImGui::GetIO().WantCaptureKeyboard || keyboardClaimed); }

void uiSwallowTextInput() { swallowText = true; }

void uiClaimKeyboard() { claimThisFrame = true; }
bool uiWantsMouse() { return uiWindow && ImGui::GetIO().WantCaptureMouse; }

void beginUiFrame()
{
    if (!uiWindow)
        return;
    ImGui_ImplOpenGL2_NewFrame();
    ImGui_ImplSDL2_NewFrame();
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
}

}  // namespace platform
