// PlatformApp: the application base standing in for the desktop application class — the
// one application object, its start-up, message loop, idle processing and shut-down, and
// the message queue that merges SDL's events with our own posted messages (close, quit).
#pragma once

namespace platform {
class FrameWindow;
}

class PlatformApp {
public:
    PlatformApp();
    virtual ~PlatformApp();
    PlatformApp(const PlatformApp&) = delete;
    PlatformApp& operator=(const PlatformApp&) = delete;

    // The one application object (the last one constructed).
    static PlatformApp* instance();

    virtual bool InitInstance() = 0;
    // The default loop: pump messages, idle while the queue is empty, end at the quit message.
    virtual int Run();
    // One idle pass; non-zero asks for more idle passes. The default asks for none.
    virtual int OnIdle(long count);
    virtual int ExitInstance();

    // Whether a message is waiting (nothing is removed).
    bool isMessageWaiting();
    // Removes one message and dispatches it; false for the quit message.
    bool PumpMessage();
    // Whether the message pumped last should restart idle processing.
    bool IsIdleMessage() const;

    platform::FrameWindow* m_pMainWnd = nullptr;

private:
    bool lastWasIdleMessage_ = true;
};

namespace platform {

// Queues the quit message (the loop's PumpMessage then returns false).
void postQuitMessage();
// Queues a close request for a window.
void postCloseMessage(FrameWindow* window);
// Queues the size and position messages a window receives after it appears.
void postWindowGeometryMessages(FrameWindow* window);
// Drops queued messages addressed to a window that is being destroyed.
void forgetWindowMessages(FrameWindow* window);
// Runs the application object: InitInstance, then Run; returns Run's result.
int runApplication();

}  // namespace platform
