// GLEntryPoints: the one table of OpenGL (and platform) calls through which the render
// device, render targets, text drawing, error collection and screenshots reach the driver.
// The default table holds the real functions of the current context; tests install a
// table that records every call, so the exact call sequences can be checked without GL.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

#include "opengl/extensions.h"

namespace platform {
class FrameWindow;
}

// One field per line of gl_entry_point_list.inc, in its order.
struct GLEntryPoints {
#define CORE_CALL(name) decltype(&::name) name;
#define EXTENSION_CALL(name) decltype(ext::name) name;
#define VERSIONED_CALL(type, name, major, minor) type name;
#define FRAMEBUFFER_CALL(type, name, extensionName) type name;
#define PLATFORM_CALL(result, name, parameters, function) result(*name) parameters;
#include "opengl/gl_entry_point_list.inc"
};

// The table of the current context: OpenGL 1.1 from the system library, the extension
// entry points that loadExtensions() fetched, framebuffer objects by core or extension
// names, and the platform's swap and context calls.
GLEntryPoints loadGLEntryPoints();

// OpenGL 1.1 and the platform calls only; every extension entry is null. Safe to use
// before a context exists (the calls then do nothing).
GLEntryPoints coreGLEntryPoints();
