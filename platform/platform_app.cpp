// The message queue and the application base. SDL's events and our own posted messages
// (close requests, synthetic geometry messages, quit) form one queue; posted messages are
// handed out first, in the order they were posted.
#include "platform/platform_app.h"

#include <SDL.h>
#include <algorithm>
#include <deque>

#include "platform/frame_window.h"
#include "platform/sdl_video.h"
#include "platform/ui_context.h"
#include "platform/virtual_keys.h"

namespace platform {

namespace {

// Run alternates between idling and pumping: it calls OnIdle while nothing waits, then has
// PumpMessage take messages one at a time until none is left. A posted entry goes straight to the
// window it points to, while an SDL event passes through the UI first, is matched to a window by
// its native id and is then split by kind into that window's handlers. A quit entry makes
// PumpMessage return false, which ends the default loop. The posted queue holds plain window
// pointers, so a window's entries must be dropped before it is destroyed.
enum class PostedKind { Close, Quit, Geometry };

struct PostedMessage {
    PostedKind kind;
    FrameWindow* window;
};

std::deque<PostedMessage>& postedQueue()
{
    static std::deque<PostedMessage> queue;
    return queue;
}

PlatformApp* theInstance = nullptr;

// Reads the window's geometry at dispatch time, not when the message was posted, so a late message
// still reports the current size. The client size goes out before the outer rectangle; the final
// true sets this apart from a plain move, which passes false.
void dispatchGeometry(FrameWindow* w)
{
    const Rect r = w->windowRect();
    int cw = 0, ch = 0;
    w->clientSize(&cw, &ch);
    w->onSize(cw, ch);
    w->onWindowPosChanged(r.left, r.top, r.width(), r.height(), true);
}

void dispatchWindowEvent(FrameWindow* w, const SDL_WindowEvent& e)
{
    switch (e.event) {
    case SDL_WINDOWEVENT_CLOSE: w->onClose(); break;
    case SDL_WINDOWEVENT_SIZE_CHANGED: dispatchGeometry(w); break;
    case SDL_WINDOWEVENT_MOVED: {
        const Rect r = w->windowRect();
        w->onWindowPosChanged(r.left, r.top, r.width(), r.height(), false);
        break;
    }
    case SDL_WINDOWEVENT_FOCUS_LOST: w->onKillFocus(); break;
    default: break;
    }
}

void dispatchKey(FrameWindow* w, const SDL_KeyboardEvent& e)
{
    const int vk = virtualKeyFromSdl(e.keysym.sym, e.keysym.scancode);
    if (vk == 0)
        return;
    if (e.type == SDL_KEYUP) {
        // Key-ups always arrive, so that no key stays pressed behind the UI's back.
        w->onKeyUp(vk);
        return;
    }
    // While the UI has the keyboard, a key pressed with Alt goes neither to the UI handler nor to
    // the window.
    if (w->uiWantsKeyboard()) {
        if (!(e.keysym.mod & KMOD_ALT))
            w->onUiKeyDown(vk);
        return;
    }
    // Alt itself is excluded, so pressing it alone arrives as an ordinary key-down. A held Alt+X
    // repeats as a system key with both flags set.
    const bool alt = (e.keysym.mod & KMOD_ALT) != 0 && vk != VK_MENU;
    if (alt) {
        const unsigned flags = KEYFLAG_ALT_DOWN | (e.repeat ? KEYFLAG_PREVIOUS_DOWN : 0u);
        w->onSysKeyDown(vk, flags);
    } else {
        w->onKeyDown(vk, e.repeat != 0);
    }
}

void dispatchMouseButton(FrameWindow* w, const SDL_MouseButtonEvent& e)
{
    const bool down = e.type == SDL_MOUSEBUTTONDOWN;
    // A press on the menu bar, the console or a dialog is the UI's, also while the mouse is
    // captured for mouse look; releases always reach the window.
    if (down && w->uiTakesClickAt(e.x, e.y))
        return;
    if (e.button == SDL_BUTTON_LEFT) {
        if (down)
            w->onLButtonDown(e.x, e.y);
        else
            w->onLButtonUp(e.x, e.y);
    } else if (e.button == SDL_BUTTON_RIGHT) {
        if (down)
            w->onRButtonDown(e.x, e.y);
        else
            w->onRButtonUp(e.x, e.y);
    }
}

// Event kinds not listed give 0, which SDL uses for no window; apart from SDL_QUIT, they get no
// further than uiProcessEvent.
uint32_t eventWindowId(const SDL_Event& e)
{
    switch (e.type) {
    case SDL_WINDOWEVENT: return e.window.windowID;
    case SDL_KEYDOWN:
    case SDL_KEYUP: return e.key.windowID;
    case SDL_MOUSEMOTION: return e.motion.windowID;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: return e.button.windowID;
    default: return 0;
    }
}

void dispatchSdlEvent(const SDL_Event& e)
{
    uiProcessEvent(e);
    if (e.type == SDL_QUIT) {
        // The session ending (SIGINT and SIGTERM are caught by stop_signals, not SDL): close
        // the main window politely.
        if (theInstance && theInstance->m_pMainWnd)
            postCloseMessage(theInstance->m_pMainWnd);
        else
            postQuitMessage();
        return;
    }
    FrameWindow* w = windowForNativeId(eventWindowId(e));
    if (!w)
        return;
    switch (e.type) {
    case SDL_WINDOWEVENT: dispatchWindowEvent(w, e.window); break;
    case SDL_KEYDOWN:
    case SDL_KEYUP: dispatchKey(w, e.key); break;
    case SDL_MOUSEMOTION: w->onMouseMove(e.motion.x, e.motion.y); break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: dispatchMouseButton(w, e.button); break;
    default: break;
    }
}

// Pumping first brings in what the system has pending; peeking then leaves the events queued for
// PumpMessage. Before SDL's event subsystem runs, the answer is simply no.
bool sdlEventWaiting()
{
    if (!SDL_WasInit(SDL_INIT_EVENTS))
        return false;
    SDL_PumpEvents();
    return SDL_PeepEvents(nullptr, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

}  // namespace

void postQuitMessage() { postedQueue().push_back({PostedKind::Quit, nullptr}); }
void postCloseMessage(FrameWindow* window) { postedQueue().push_back({PostedKind::Close, window}); }
void postWindowGeometryMessages(FrameWindow* window) { postedQueue().push_back({PostedKind::Geometry, window}); }

// PumpMessage calls through the stored pointer, so an entry left behind would reach a dead window.
// Quit entries carry a null window and survive as long as the argument is not null.
void forgetWindowMessages(FrameWindow* window)
{
    auto& q = postedQueue();
    q.erase(std::remove_if(q.begin(), q.end(), [window](const PostedMessage& m) { return m.window == window; }),
            q.end());
}

// ExitInstance supplies the result on both paths: directly when InitInstance fails, and through
// the default Run after a quit message. An override of Run has to call it itself.
int runApplication()
{
    PlatformApp* app = PlatformApp::instance();
    if (!app)
        return 1;
    if (!app->InitInstance())
        return app->ExitInstance();
    return app->Run();
}

}  // namespace platform

// --- PlatformApp ---

PlatformApp::PlatformApp() { platform::theInstance = this; }

PlatformApp::~PlatformApp()
{
    // If a second object has been constructed since, the pointer is already its own and must stay.
    if (platform::theInstance == this)
        platform::theInstance = nullptr;
}

PlatformApp* PlatformApp::instance() { return platform::theInstance; }

int PlatformApp::Run()
{
    long idleCount = 0;
    for (;;) {
        // The queue is checked before every idle pass, so a new message cuts idling short even
        // while OnIdle asks for more.
        while (!isMessageWaiting() && OnIdle(idleCount++))
            continue;
        do {
            if (!PumpMessage())
                return ExitInstance();
            if (IsIdleMessage())
                idleCount = 0;
        } while (isMessageWaiting());
    }
}

int PlatformApp::OnIdle(long) { return 0; }

int PlatformApp::ExitInstance() { return 0; }

bool PlatformApp::isMessageWaiting() { return !platform::postedQueue().empty() || platform::sdlEventWaiting(); }

bool PlatformApp::PumpMessage()
{
    lastWasIdleMessage_ = true;
    auto& q = platform::postedQueue();
    if (!q.empty()) {
        // The entry is copied and removed before dispatch, because a handler may post messages or
        // forget a window's messages and so change the queue.
        const platform::PostedMessage m = q.front();
        q.pop_front();
        switch (m.kind) {
        case platform::PostedKind::Quit: return false;
        case platform::PostedKind::Close: m.window->onClose(); break;
        case platform::PostedKind::Geometry: platform::dispatchGeometry(m.window); break;
        }
        return true;
    }
    SDL_Event e;
    if (SDL_WasInit(SDL_INIT_EVENTS) && SDL_PollEvent(&e)) {
        // A mouse move that does not move restarts nothing.
        lastWasIdleMessage_ = !(e.type == SDL_MOUSEMOTION && e.motion.xrel == 0 && e.motion.yrel == 0);
        platform::dispatchSdlEvent(e);
    }
    // Also reached when nothing was waiting: the call does not block, and true keeps the loop
    // running.
    return true;
}

bool PlatformApp::IsIdleMessage() const { return lastWasIdleMessage_; }
