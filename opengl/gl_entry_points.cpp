// The real entry-point table, filled from gl_entry_point_list.inc: OpenGL 1.1 straight from
// the system library, extensions from the loader's pointers, the later core calls and the
// framebuffer objects looked up by their core or extension names.
#include "opengl/gl_entry_points.h"

#include "opengl/extensions.h"
#include "platform/gl_context.h"

namespace {

// The slot gets the core name's address (useCore), else the extension name's (useExt, when
// there is one), else null.
template <typename F>
void lookUp(F* slot, const char* coreName, const char* extName, bool useCore, bool useExt)
{
    void* address = nullptr;
    if (useCore)
        address = platform::getGLProcAddress(coreName);
    else if (useExt && extName)
        address = platform::getGLProcAddress(extName);
    *slot = reinterpret_cast<F>(address);
}

bool versionAtLeast(int major, int minor)
{
    return ext::glMajorVersion > major || (ext::glMajorVersion == major && ext::glMinorVersion >= minor);
}

}  // namespace

GLEntryPoints coreGLEntryPoints()
{
    GLEntryPoints gl = {};
#define CORE_CALL(name) gl.name = &::name;
#define PLATFORM_CALL(result, name, parameters, function) gl.name = &function;
#include "opengl/gl_entry_point_list.inc"
    return gl;
}

GLEntryPoints loadGLEntryPoints()
{
    GLEntryPoints gl = coreGLEntryPoints();
    // Core names from OpenGL 3.0 (or GL_ARB_framebuffer_object, which defines the same
    // names); the EXT names otherwise. The signatures are the same.
    const bool framebufferCore = ext::glMajorVersion >= 3 || ext::has_GL_ARB_framebuffer_object;
    const bool framebufferExtension = ext::has_GL_EXT_framebuffer_object;
#define EXTENSION_CALL(name) gl.name = ext::name;
#define VERSIONED_CALL(type, name, major, minor) lookUp(&gl.name, #name, nullptr, versionAtLeast(major, minor), false);
#define FRAMEBUFFER_CALL(type, name, extensionName)                                                                    \
    lookUp(&gl.name, #name, extensionName, framebufferCore, framebufferExtension);
#include "opengl/gl_entry_point_list.inc"
    return gl;
}
