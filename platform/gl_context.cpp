// OpenGL contexts on SDL2. The X visual of a window is fixed when the window is created, so
// the native window is (re)created here with the requested attributes; a sample count that
// finds no visual or no context is stepped down until one is found.
#include "platform/gl_context.h"

#include <SDL.h>
#include <cstdio>

#include "platform/sdl_video.h"

namespace platform {

namespace {

void setAttributes(const GLContextRequest& r, int samples)
{
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_COMPATIBILITY);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, r.redBits);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, r.greenBits);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, r.blueBits);
    SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, r.alphaBits);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, r.depthBits);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, r.stencilBits);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

// The next sample count to try after one that failed.
int stepDown(int samples)
{
    if (samples > 4)
        return 4;
    if (samples > 2)
        return 2;
    return 0;
}

void readObtained(GLContextInfo* info)
{
    if (!info)
        return;
    SDL_GL_GetAttribute(SDL_GL_RED_SIZE, &info->redBits);
    SDL_GL_GetAttribute(SDL_GL_GREEN_SIZE, &info->greenBits);
    SDL_GL_GetAttribute(SDL_GL_BLUE_SIZE, &info->blueBits);
    SDL_GL_GetAttribute(SDL_GL_ALPHA_SIZE, &info->alphaBits);
    SDL_GL_GetAttribute(SDL_GL_DEPTH_SIZE, &info->depthBits);
    SDL_GL_GetAttribute(SDL_GL_STENCIL_SIZE, &info->stencilBits);
    int buffers = 0;
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLEBUFFERS, &buffers);
    SDL_GL_GetAttribute(SDL_GL_MULTISAMPLESAMPLES, &info->samples);
    if (buffers == 0)
        info->samples = 0;
}

// Destroys the native window so that it can be made again with other attributes.
void dropNativeWindow(FrameWindow& window);

}  // namespace

bool createGLContext(FrameWindow& window, const GLContextRequest& request, GLContextInfo* obtained)
{
    if (!ensureVideo())
        return false;
    if (window.glContext)
        destroyGLContext(window);
    int samples = request.samples > 0 ? request.samples : 0;
    for (;;) {
        setAttributes(request, samples);
        dropNativeWindow(window);
        if (window.realise(true)) {
            SDL_GLContext context = SDL_GL_CreateContext(window.nativeWindow());
            if (context) {
                window.glContext = context;
                readObtained(obtained);
                return true;
            }
        }
        if (samples == 0)
            break;
        samples = stepDown(samples);
    }
    std::fprintf(stderr,
                 "fogdemo: cannot create an OpenGL context (%s); check the OpenGL driver (Debian: libgl1-mesa-dri)\n",
                 SDL_GetError());
    dropNativeWindow(window);
    return false;
}

void destroyGLContext(FrameWindow& window)
{
    if (!window.glContext)
        return;
    SDL_GL_MakeCurrent(window.nativeWindow(), nullptr);
    SDL_GL_DeleteContext(static_cast<SDL_GLContext>(window.glContext));
    window.glContext = nullptr;
}

bool makeGLContextCurrent(FrameWindow& window)
{
    return window.glContext && SDL_GL_MakeCurrent(window.nativeWindow(), window.glContext) == 0;
}

void swapGLBuffers(FrameWindow& window)
{
    if (window.nativeWindow() && window.glContext)
        SDL_GL_SwapWindow(window.nativeWindow());
}

bool setGLSwapInterval(int interval) { return SDL_GL_SetSwapInterval(interval) == 0; }

bool hasGLSwapControl()
{
    // SDL reports the current interval; −1 never comes back from a context that supports it.
    return SDL_GL_GetCurrentContext() != nullptr && SDL_GL_GetSwapInterval() >= 0;
}

void* getGLProcAddress(const char* name) { return SDL_GL_GetProcAddress(name); }

OffscreenGLContext::~OffscreenGLContext()
{
    if (created_)
        window_.destroyWindow();
}

bool OffscreenGLContext::create(int width, int height, const GLContextRequest& request)
{
    Rect r;
    r.right = width;
    r.bottom = height;
    if (!window_.create("offscreen", r, false))
        return false;
    created_ = true;
    return createGLContext(window_, request, &info_);
}

namespace {

void dropNativeWindow(FrameWindow& window)
{
    if (window.nativeWindow())
        window.unrealise();
}

}  // namespace

}  // namespace platform
