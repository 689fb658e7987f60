// The stand-in demo: a context on the main window and a cleared frame.
#include "demo/scene_demo_app.h"

#include <GL/gl.h>
#include <cmath>

#include "platform/gl_context.h"

PixelFormatRequest SceneDemoApp::getPixelFormat()
{
    return {8, 8, 8, 8, 24, 0};
}

bool SceneDemoApp::initGraphics(platform::FrameWindow* window, int multisample, bool, int)
{
    const PixelFormatRequest f = getPixelFormat();
    platform::GLContextRequest request;
    request.redBits = f.redBits;
    request.greenBits = f.greenBits;
    request.blueBits = f.blueBits;
    request.alphaBits = f.alphaBits;
    request.depthBits = f.depthBits;
    request.stencilBits = f.stencilBits;
    request.samples = multisample;
    if (!platform::createGLContext(*window, request, nullptr))
        return false;
    window_ = window;
    return true;
}

void SceneDemoApp::exitGraphics(platform::FrameWindow* window)
{
    platform::destroyGLContext(*window);
    window_ = nullptr;
}

void SceneDemoApp::setViewport(int width, int height)
{
    glViewport(0, 0, width, height);
}

bool SceneDemoApp::renderFrame()
{
    const float glow = 0.5f + 0.5f * std::sin(time);
    glClearColor(0.3f * glow, 0.05f, 0.02f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    return true;
}

void SceneDemoApp::swapBuffers()
{
    if (window_)
        platform::swapGLBuffers(*window_);
}
