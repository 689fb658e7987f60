// OpenGL contexts on frame windows: the pixel-format request, creation (stepping the sample
// count down when the system cannot give it), entry-point lookup, swap and swap interval,
// and an off-screen context for tools and tests.
#pragma once

#include "platform/frame_window.h"

namespace platform {

struct GLContextRequest {
    int redBits = 8, greenBits = 8, blueBits = 8, alphaBits = 8;
    int depthBits = 24, stencilBits = 0;
    int samples = 0;  // multisample count; 0 = none
};

// What the context actually has.
struct GLContextInfo {
    int redBits = 0, greenBits = 0, blueBits = 0, alphaBits = 0;
    int depthBits = 0, stencilBits = 0;
    int samples = 0;
};

// Creates a compatibility-profile, double-buffered context for the window and makes it
// current, realising the native window with a fitting pixel format. A sample count the
// system cannot give is stepped down (6 → 4 → 2 → 0). False (with one line on standard
// error) when no context can be made.
bool createGLContext(FrameWindow& window, const GLContextRequest& request, GLContextInfo* obtained);
void destroyGLContext(FrameWindow& window);
bool makeGLContextCurrent(FrameWindow& window);
void swapGLBuffers(FrameWindow& window);
// False when the platform cannot control the swap interval.
bool setGLSwapInterval(int interval);
bool hasGLSwapControl();
void* getGLProcAddress(const char* name);

// A hidden window with a current context of the given size, for tests and tools.
class OffscreenGLContext {
public:
    OffscreenGLContext() = default;
    ~OffscreenGLContext();
    OffscreenGLContext(const OffscreenGLContext&) = delete;
    OffscreenGLContext& operator=(const OffscreenGLContext&) = delete;
    bool create(int width, int height, const GLContextRequest& request = GLContextRequest());
    const GLContextInfo& info() const { return info_; }
    FrameWindow& window() { return window_; }
    void swap() { swapGLBuffers(window_); }

private:
    FrameWindow window_;
    GLContextInfo info_;
    bool created_ = false;
};

}  // namespace platform
