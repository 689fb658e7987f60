// A recording GL entry-point table for the tests of opengl/: every call of the entry-point
// list (opengl/gl_entry_point_list.inc) is written to a log as text ("glBindTexture(0xDE1,
// 0x1)": integers in hex, floats with %g, pointers as "ptr" or "null"), queries answer from
// fields the test sets, and names come from a counter. Expectations are built with call(),
// which formats the same way.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <type_traits>
#include <vector>

#include "opengl/gl_entry_points.h"

namespace recording {

struct Log {
    std::vector<std::string> calls;
    std::vector<const void*> uploads;  // the data pointer of every glTex/CompressedTexImage call
    struct Range {
        GLsizei count;
        const void* indices;
    };
    std::vector<Range> multiDrawRanges;   // every range of every glMultiDrawElements call
    std::map<GLenum, GLint> bufferBytes;  // the store the last glBufferDataARB gave each target
    // One counter serves textures, buffers, programs, shaders, framebuffers and renderbuffers, so
    // no two objects share a name: a texture and then a buffer get 1 and 2. It starts at 1 because
    // 0 means no object in GL.
    GLuint nextName = 1;
    GLint maxTextureUnits = 4;
    GLint maxTextureSize = 16384;
    GLfloat maxAnisotropy = 16.0f;
    // GL reports -1 when a program string loaded without an error; a test sets another position to
    // play a failed load.
    GLint programErrorPosition = -1;
    // Also written by the table's glBindFramebuffer, so a query after a bind gives the name just
    // bound.
    GLint framebufferBinding = 0;
    GLenum framebufferStatus = GL_FRAMEBUFFER_COMPLETE;
    GLint viewport[4] = {0, 0, 0, 0};
    // Handed out front first, one for each glGetError call, and GL_NO_ERROR once the queue is
    // empty.
    std::deque<GLenum> errors;
    std::map<GLenum, std::string> strings;
    // glReadPixels reads from this RGB image, bottom row first, framebufferWidth wide.
    std::vector<uint8_t> framebuffer;
    // The row stride of framebuffer in pixels. A test sets it together with the image, since
    // glReadPixels computes its offsets from it.
    int framebufferWidth = 0;
};

// The static in an inline function is one object for the whole program, made at first use, so the
// test and the code it drives share the same log. The table's lambdas capture nothing and reach
// their state through here.
inline Log& log()
{
    static Log instance;
    return instance;
}

// A fresh log with the default answers.
inline void reset() { log() = Log(); }

// The branch is picked at compile time from the argument's type, so the type matters as well as
// the value: 1.0f becomes "1" but the integer 1 becomes "0x1". An expectation has to pass floats
// where GL takes floats.
template <typename T>
std::string formatArg(T value)
{
    char text[64];
    if constexpr (std::is_floating_point_v<T>) {
        // %g keeps six significant digits, so floats that differ only beyond those give the same
        // text.
        std::snprintf(text, sizeof text, "%g", static_cast<double>(value));
    } else if constexpr (std::is_null_pointer_v<T>) {
        // nullptr has a type of its own that is not a pointer type, so it needs this branch for an
        // expectation to write nullptr directly.
        return "null";
    } else if constexpr (std::is_pointer_v<T>) {
        // Addresses change from run to run, so the text says only whether there was one. Tests
        // that need the pointer itself look in uploads or multiDrawRanges.
        return value ? "ptr" : "null";
    } else {
        // The cast to 32 bits gives every integer type, enum constant and GLboolean one form, so
        // GL_TRUE matches whether it comes as an int or a byte. Negative numbers wrap, -1 to
        // 0xFFFFFFFF, and 64-bit sizes keep their low 32 bits.
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(static_cast<uint32_t>(value)));
    }
    return text;
}

// The fold expression appends the arguments from left to right, and first leaves out the separator
// before the first one: call("glBindTexture", 0xDE1, 1) gives "glBindTexture(0xDE1, 0x1)". Without
// arguments the result is "glEnd()".
template <typename... Args>
std::string call(const char* name, Args... args)
{
    std::string text = name;
    text += "(";
    bool first = true;
    ((text += (first ? "" : ", ") + formatArg(args), first = false), ...);
    text += ")";
    return text;
}

// Formats through call(), so a logged line and an expectation built from the same values are equal
// strings.
template <typename... Args>
void record(const char* name, Args... args)
{
    log().calls.push_back(call(name, args...));
}

// The calls since the last take, which clears them.
inline std::vector<std::string> take()
{
    std::vector<std::string> calls;
    // The swap leaves an empty list in the log. Only calls is emptied: uploads, multiDrawRanges,
    // the name counter and the answers last until reset().
    calls.swap(log().calls);
    return calls;
}

// Writes n consecutive names, and nothing for n = 0; names must have room for n entries.
inline void generate(GLsizei n, GLuint* names)
{
    for (GLsizei i = 0; i < n; ++i)
        names[i] = log().nextName++;
}

// The name of every call of the table, as text: names::glEnable is "glEnable".
namespace names {
#define CORE_CALL(name) inline constexpr char name[] = #name;
#define EXTENSION_CALL(name) CORE_CALL(name)
#define VERSIONED_CALL(type, name, major, minor) CORE_CALL(name)
#define FRAMEBUFFER_CALL(type, name, extensionName) CORE_CALL(name)
#include "opengl/gl_entry_point_list.inc"
}  // namespace names

// A call recorded as it was made: its name and every argument; a query answers 0.
template <const char* Name, typename F>
struct Recorder;
template <const char* Name, typename R, typename... Args>
struct Recorder<Name, R (*)(Args...)> {
    static R call(Args... args)
    {
        record(Name, args...);
        return R();
    }
};

// A texture upload: recorded as made, its data pointer (the last argument) kept as well.
template <const char* Name, typename F>
struct UploadRecorder;
template <const char* Name, typename... Args>
struct UploadRecorder<Name, void (*)(Args...)> {
    static void call(Args... args)
    {
        record(Name, args...);
        const void* data = nullptr;
        ((data = pointerOf(args)), ...);  // ends with the last one
        log().uploads.push_back(data);
    }
    template <typename T>
    static const void* pointerOf(T value)
    {
        if constexpr (std::is_pointer_v<T>)
            return value;
        else
            return nullptr;
    }
};

// glGen…: the count recorded, the names from the counter. glDelete…: the count and the
// first name.
template <const char* Name>
void generated(GLsizei n, GLuint* names)
{
    record(Name, n);
    generate(n, names);
}
template <const char* Name>
void deleted(GLsizei n, const GLuint* names)
{
    record(Name, n, names[0]);
}

inline GLEntryPoints table()
{
    GLEntryPoints t = {};
    // Every call of the list recorded as made; the calls below that answer, keep data or
    // record what a pointer points to replace theirs.
#define CORE_CALL(name) t.name = &Recorder<names::name, decltype(t.name)>::call;
#define EXTENSION_CALL(name) CORE_CALL(name)
#define VERSIONED_CALL(type, name, major, minor) CORE_CALL(name)
#define FRAMEBUFFER_CALL(type, name, extensionName) CORE_CALL(name)
#include "opengl/gl_entry_point_list.inc"

    t.glGenTextures = generated<names::glGenTextures>;
    t.glDeleteTextures = deleted<names::glDeleteTextures>;
    t.glGenProgramsARB = generated<names::glGenProgramsARB>;
    t.glDeleteProgramsARB = deleted<names::glDeleteProgramsARB>;
    t.glGenBuffersARB = generated<names::glGenBuffersARB>;
    t.glDeleteBuffersARB = deleted<names::glDeleteBuffersARB>;
    t.glGenFramebuffers = generated<names::glGenFramebuffers>;
    t.glDeleteFramebuffers = deleted<names::glDeleteFramebuffers>;
    t.glGenRenderbuffers = generated<names::glGenRenderbuffers>;
    t.glDeleteRenderbuffers = deleted<names::glDeleteRenderbuffers>;
    t.glTexImage2D = &UploadRecorder<names::glTexImage2D, decltype(t.glTexImage2D)>::call;
    t.glTexImage3DEXT = &UploadRecorder<names::glTexImage3DEXT, decltype(t.glTexImage3DEXT)>::call;
    t.glCompressedTexImage2DARB =
        &UploadRecorder<names::glCompressedTexImage2DARB, decltype(t.glCompressedTexImage2DARB)>::call;

    t.glTexGenfv = [](GLenum coord, GLenum name, const GLfloat* v) {
        record("glTexGenfv", coord, name, v[0], v[1], v[2], v[3]);
    };
    t.glColor4fv = [](const GLfloat* v) { record("glColor4fv", v[0], v[1], v[2], v[3]); };
    t.glTexCoord3fv = [](const GLfloat* v) { record("glTexCoord3fv", v[0], v[1], v[2]); };
    t.glMultiTexCoord3fvARB = [](GLenum unit, const GLfloat* v) {
        record("glMultiTexCoord3fvARB", unit, v[0], v[1], v[2]);
    };
    t.glGetIntegerv = [](GLenum name, GLint* value) {
        record("glGetIntegerv", name);
        if (name == GL_MAX_TEXTURE_UNITS_ARB)
            *value = log().maxTextureUnits;
        else if (name == GL_MAX_TEXTURE_SIZE)
            *value = log().maxTextureSize;
        else if (name == GL_PROGRAM_ERROR_POSITION_ARB)
            *value = log().programErrorPosition;
        else if (name == GL_FRAMEBUFFER_BINDING)
            *value = log().framebufferBinding;
        else if (name == GL_VIEWPORT)
            std::memcpy(value, log().viewport, sizeof log().viewport);
    };
    t.glBufferDataARB = [](GLenum target, GLsizeiptrARB size, const void* data, GLenum usage) {
        record("glBufferDataARB", target, size, data, usage);
        log().bufferBytes[target] = static_cast<GLint>(size);
    };
    // Not recorded, as the driver's own bookkeeping: the size of the bound buffer's store.
    t.glGetBufferParameterivARB = [](GLenum target, GLenum name, GLint* value) {
        if (name == GL_BUFFER_SIZE_ARB)
            *value = log().bufferBytes[target];
    };
    t.glGetFloatv = [](GLenum name, GLfloat* value) {
        record("glGetFloatv", name);
        if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
            *value = log().maxAnisotropy;
    };
    t.glGetString = [](GLenum name) -> const GLubyte* {
        record("glGetString", name);
        auto it = log().strings.find(name);
        return it == log().strings.end() ? nullptr : reinterpret_cast<const GLubyte*>(it->second.c_str());
    };
    // Not recorded: error collection would fill every log.
    t.glGetError = []() -> GLenum {
        if (log().errors.empty())
            return GL_NO_ERROR;
        const GLenum error = log().errors.front();
        log().errors.pop_front();
        return error;
    };
    t.glReadPixels = [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out) {
        record("glReadPixels", x, y, w, h, format, type);
        const Log& l = log();
        uint8_t* bytes = static_cast<uint8_t*>(out);
        for (GLsizei row = 0; row < h; ++row) {
            const size_t from = (static_cast<size_t>(y + row) * l.framebufferWidth + x) * 3;
            std::memcpy(bytes + static_cast<size_t>(row) * w * 3, l.framebuffer.data() + from,
                        static_cast<size_t>(w) * 3);
        }
    };
    t.glGenFragmentShadersATI = [](GLuint range) -> GLuint {
        record("glGenFragmentShadersATI", range);
        return log().nextName++;
    };
    // One entry per range drawn, so that a test can count draws as ranges.
    t.glMultiDrawElements = [](GLenum mode, const GLsizei* counts, GLenum type, const void* const* indices,
                               GLsizei drawCount) {
        record("glMultiDrawElements", mode, type, drawCount);
        for (GLsizei i = 0; i < drawCount; ++i)
            log().multiDrawRanges.push_back({counts[i], indices[i]});
    };
    t.glBindFramebuffer = [](GLenum target, GLuint name) {
        record("glBindFramebuffer", target, name);
        log().framebufferBinding = static_cast<GLint>(name);
    };
    t.glCheckFramebufferStatus = [](GLenum target) -> GLenum {
        record("glCheckFramebufferStatus", target);
        return log().framebufferStatus;
    };

    t.setSwapInterval = [](int interval) {
        record("setSwapInterval", interval);
        return true;
    };
    t.makeContextCurrent = [](platform::FrameWindow&) {
        record("makeContextCurrent");
        return true;
    };
    return t;
}

}  // namespace recording

#include "opengl/extensions.h"

namespace recording {

// Exists for its address alone, which stands for a found entry point.
inline void dummyEntryPoint() {}
// Gives every name the same non-null address, so no extension fails for want of a function. The
// pointer is not meant to be called under a GL signature; calls are recorded through table()
// instead.
inline void* fakeProcAddress(const char*) { return reinterpret_cast<void*>(&dummyEntryPoint); }

// Loads the extension flags from a made-up context: a GL extension string, a capability
// string, version 1.5, and a lookup that finds every name.
inline void useExtensions(const char* glExtensions, const char* wglExtensions = nullptr)
{
    // The flags are loaded outside the Log, so reset() does not undo them, and a test that needs
    // other extensions calls this again before it builds its device. Leaving out the second
    // argument passes null for the capability string.
    ExtensionSources sources;
    sources.glExtensions = glExtensions;
    sources.wglExtensions = wglExtensions;
    sources.glVersion = "1.5";
    sources.getProcAddress = fakeProcAddress;
    loadExtensionsFrom(sources);
}

}  // namespace recording
