// A recording GL entry-point table for the tests of opengl/: every call is written to a log
// as text ("glBindTexture(0xDE1, 0x1)": integers in hex, floats with %g, pointers as "ptr"
// or "null"), queries answer from fields the test sets, and names come from a counter.
// Expectations are built with call(), which formats the same way.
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

// Holds both directions of the fake: what the code under test called, and what the queries answer.
// The default member values are the default answers, which is why reset() can simply assign a new
// Log.
struct Log {
    std::vector<std::string> calls;
    std::vector<const void*> uploads;  // the data pointer of every glTex/CompressedTexImage call
    // The pointer is stored as passed and not followed, so it may equally be an offset into a
    // bound index buffer.
    struct Range {
        GLsizei count;
        const void* indices;
    };
    std::vector<Range> multiDrawRanges;  // every range of every glMultiDrawElements call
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

inline GLEntryPoints table()
{
    // Value-initialised, so an entry that is given no lambda below does not hold a random value.
    GLEntryPoints t = {};
    t.glEnable = [](GLenum cap) { record("glEnable", cap); };
    t.glDisable = [](GLenum cap) { record("glDisable", cap); };
    t.glBindTexture = [](GLenum target, GLuint name) { record("glBindTexture", target, name); };
    t.glGenTextures = [](GLsizei n, GLuint* names) {
        record("glGenTextures", n);
        generate(n, names);
    };
    // The log shows the count and the first name only, so names must point to at least one entry.
    // The other glDelete calls that take an array do the same.
    t.glDeleteTextures = [](GLsizei n, const GLuint* names) { record("glDeleteTextures", n, names[0]); };
    t.glTexParameteri = [](GLenum target, GLenum name, GLint value) { record("glTexParameteri", target, name, value); };
    t.glTexParameterf = [](GLenum target, GLenum name, GLfloat value) {
        record("glTexParameterf", target, name, value);
    };
    t.glTexImage2D = [](GLenum target, GLint level, GLint internal, GLsizei w, GLsizei h, GLint border, GLenum format,
                        GLenum type, const void* pixels) {
        record("glTexImage2D", target, level, internal, w, h, border, format, type, pixels);
        log().uploads.push_back(pixels);
    };
    t.glTexEnvi = [](GLenum target, GLenum name, GLint value) { record("glTexEnvi", target, name, value); };
    t.glTexGeni = [](GLenum coord, GLenum name, GLint value) { record("glTexGeni", coord, name, value); };
    // Logs the four numbers behind the pointer rather than "ptr", so that a test can tell which
    // plane was sent.
    t.glTexGenfv = [](GLenum coord, GLenum name, const GLfloat* v) {
        record("glTexGenfv", coord, name, v[0], v[1], v[2], v[3]);
    };
    t.glBlendFunc = [](GLenum s, GLenum d) { record("glBlendFunc", s, d); };
    // A name that is not listed here is logged but leaves *value untouched, so the caller keeps
    // what it had put there. GL_VIEWPORT fills four integers, the others one.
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
    t.glGetFloatv = [](GLenum name, GLfloat* value) {
        record("glGetFloatv", name);
        if (name == GL_MAX_TEXTURE_MAX_ANISOTROPY_EXT)
            *value = log().maxAnisotropy;
    };
    // The returned pointer leads into the string held by the log, so it is good until that entry
    // changes or reset() replaces the log. A name the test has not set gives null.
    t.glGetString = [](GLenum name) -> const GLubyte* {
        record("glGetString", name);
        auto it = log().strings.find(name);
        return it == log().strings.end() ? nullptr : reinterpret_cast<const GLubyte*>(it->second.c_str());
    };
    // Not logged, unlike the other queries, so error checks do not show up in the expected calls.
    t.glGetError = []() -> GLenum {
        if (log().errors.empty())
            return GL_NO_ERROR;
        const GLenum error = log().errors.front();
        log().errors.pop_front();
        return error;
    };
    t.glDeleteLists = [](GLuint list, GLsizei range) { record("glDeleteLists", list, range); };
    t.glCallList = [](GLuint list) { record("glCallList", list); };
    t.glColorMask = [](GLboolean r, GLboolean g, GLboolean b, GLboolean a) { record("glColorMask", r, g, b, a); };
    t.glColor4f = [](GLfloat r, GLfloat g, GLfloat b, GLfloat a) { record("glColor4f", r, g, b, a); };
    t.glDisableClientState = [](GLenum array) { record("glDisableClientState", array); };
    t.glViewport = [](GLint x, GLint y, GLsizei w, GLsizei h) { record("glViewport", x, y, w, h); };
    // Copies three bytes per pixel with no padding between rows, whatever format, type or pack
    // alignment was set; these appear only in the log. The image must cover the whole requested
    // rectangle, as the offsets are not checked against its size.
    t.glReadPixels = [](GLint x, GLint y, GLsizei w, GLsizei h, GLenum format, GLenum type, void* out) {
        record("glReadPixels", x, y, w, h, format, type);
        const Log& l = log();
        uint8_t* bytes = static_cast<uint8_t*>(out);
        for (GLsizei row = 0; row < h; ++row) {
            // With a framebuffer 4 pixels wide, reading from x = 1, y = 2 starts at (2 * 4 + 1) *
            // 3 = byte 27. The widening to size_t comes before the multiplication, so large images
            // do not overflow an int.
            const size_t from = (static_cast<size_t>(y + row) * l.framebufferWidth + x) * 3;
            std::memcpy(bytes + static_cast<size_t>(row) * w * 3, l.framebuffer.data() + from,
                        static_cast<size_t>(w) * 3);
        }
    };
    t.glPixelStorei = [](GLenum name, GLint value) { record("glPixelStorei", name, value); };
    t.glFrontFace = [](GLenum mode) { record("glFrontFace", mode); };
    t.glMatrixMode = [](GLenum mode) { record("glMatrixMode", mode); };
    t.glLoadIdentity = []() { record("glLoadIdentity"); };
    t.glOrtho = [](GLdouble l, GLdouble r, GLdouble b, GLdouble tp, GLdouble n, GLdouble f) {
        record("glOrtho", l, r, b, tp, n, f);
    };
    t.glBegin = [](GLenum mode) { record("glBegin", mode); };
    t.glEnd = []() { record("glEnd"); };
    t.glTexCoord2f = [](GLfloat s, GLfloat tc) { record("glTexCoord2f", s, tc); };
    t.glVertex2f = [](GLfloat x, GLfloat y) { record("glVertex2f", x, y); };
    t.glDepthMask = [](GLboolean write) { record("glDepthMask", write); };
    t.glDepthFunc = [](GLenum function) { record("glDepthFunc", function); };
    t.glCullFace = [](GLenum face) { record("glCullFace", face); };
    t.glScissor = [](GLint x, GLint y, GLsizei w, GLsizei h) { record("glScissor", x, y, w, h); };
    t.glClear = [](GLbitfield mask) { record("glClear", mask); };
    // Only "ptr" or "null" is logged, so the matrix values cannot be checked through the log, in
    // contrast to glColor4fv and glTexCoord3fv, which log their numbers.
    t.glLoadMatrixf = [](const GLfloat* m) { record("glLoadMatrixf", m); };
    t.glPushMatrix = []() { record("glPushMatrix"); };
    t.glPopMatrix = []() { record("glPopMatrix"); };
    t.glColor3f = [](GLfloat r, GLfloat g, GLfloat b) { record("glColor3f", r, g, b); };
    t.glColor4fv = [](const GLfloat* v) { record("glColor4fv", v[0], v[1], v[2], v[3]); };
    t.glTexCoord3f = [](GLfloat s, GLfloat tc, GLfloat r) { record("glTexCoord3f", s, tc, r); };
    t.glTexCoord3fv = [](const GLfloat* v) { record("glTexCoord3fv", v[0], v[1], v[2]); };
    t.glVertex3f = [](GLfloat x, GLfloat y, GLfloat z) { record("glVertex3f", x, y, z); };
    t.glEnableClientState = [](GLenum array) { record("glEnableClientState", array); };
    t.glVertexPointer = [](GLint size, GLenum type, GLsizei stride, const void* p) {
        record("glVertexPointer", size, type, stride, p);
    };
    t.glColorPointer = [](GLint size, GLenum type, GLsizei stride, const void* p) {
        record("glColorPointer", size, type, stride, p);
    };
    t.glTexCoordPointer = [](GLint size, GLenum type, GLsizei stride, const void* p) {
        record("glTexCoordPointer", size, type, stride, p);
    };
    t.glDrawArrays = [](GLenum mode, GLint first, GLsizei count) { record("glDrawArrays", mode, first, count); };
    // With an index buffer bound, indices is a byte offset: offset 0 is logged as "null" and any
    // other as "ptr".
    t.glDrawElements = [](GLenum mode, GLsizei count, GLenum type, const void* indices) {
        record("glDrawElements", mode, count, type, indices);
    };
    t.glCopyTexSubImage2D = [](GLenum target, GLint level, GLint xo, GLint yo, GLint x, GLint y, GLsizei w, GLsizei h) {
        record("glCopyTexSubImage2D", target, level, xo, yo, x, y, w, h);
    };
    t.glFinish = []() { record("glFinish"); };

    t.glActiveTextureARB = [](GLenum unit) { record("glActiveTextureARB", unit); };
    t.glClientActiveTextureARB = [](GLenum unit) { record("glClientActiveTextureARB", unit); };
    t.glBlendEquationEXT = [](GLenum equation) { record("glBlendEquationEXT", equation); };
    t.glTexImage3DEXT = [](GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLsizei d, GLint border,
                           GLenum format, GLenum type, const void* pixels) {
        record("glTexImage3DEXT", target, level, internal, w, h, d, border, format, type, pixels);
        log().uploads.push_back(pixels);
    };
    t.glCompressedTexImage2DARB = [](GLenum target, GLint level, GLenum internal, GLsizei w, GLsizei h, GLint border,
                                     GLsizei size, const void* data) {
        record("glCompressedTexImage2DARB", target, level, internal, w, h, border, size, data);
        log().uploads.push_back(data);
    };
    t.glGenProgramsARB = [](GLsizei n, GLuint* ids) {
        record("glGenProgramsARB", n);
        generate(n, ids);
    };
    t.glBindProgramARB = [](GLenum target, GLuint id) { record("glBindProgramARB", target, id); };
    t.glDeleteProgramsARB = [](GLsizei n, const GLuint* ids) { record("glDeleteProgramsARB", n, ids[0]); };
    // The length and the presence of the text are logged, not the text itself.
    t.glProgramStringARB = [](GLenum target, GLenum format, GLsizei length, const void* text) {
        record("glProgramStringARB", target, format, length, text);
    };
    // Returns the name instead of filling an array, so it takes one from the shared counter
    // directly rather than through generate().
    t.glGenFragmentShadersATI = [](GLuint range) -> GLuint {
        record("glGenFragmentShadersATI", range);
        return log().nextName++;
    };
    t.glBindFragmentShaderATI = [](GLuint id) { record("glBindFragmentShaderATI", id); };
    t.glDeleteFragmentShaderATI = [](GLuint id) { record("glDeleteFragmentShaderATI", id); };
    t.glMultiTexCoord2fARB = [](GLenum unit, GLfloat s, GLfloat tc) { record("glMultiTexCoord2fARB", unit, s, tc); };
    t.glMultiTexCoord3fvARB = [](GLenum unit, const GLfloat* v) {
        record("glMultiTexCoord3fvARB", unit, v[0], v[1], v[2]);
    };
    t.glGenBuffersARB = [](GLsizei n, GLuint* names) {
        record("glGenBuffersARB", n);
        generate(n, names);
    };
    t.glDeleteBuffersARB = [](GLsizei n, const GLuint* names) { record("glDeleteBuffersARB", n, names[0]); };
    t.glBindBufferARB = [](GLenum target, GLuint name) { record("glBindBufferARB", target, name); };
    // The contents are not kept. A null data pointer, which in GL reserves storage without filling
    // it, can be told from an upload by "null" in the text.
    t.glBufferDataARB = [](GLenum target, GLsizeiptrARB size, const void* data, GLenum usage) {
        record("glBufferDataARB", target, size, data, usage);
    };
    t.glBufferSubDataARB = [](GLenum target, GLintptrARB offset, GLsizeiptrARB size, const void* data) {
        record("glBufferSubDataARB", target, offset, size, data);
    };
    // One entry per range drawn, so that a test can count draws as ranges.
    t.glMultiDrawElements = [](GLenum mode, const GLsizei* counts, GLenum type, const void* const* indices,
                               GLsizei drawCount) {
        // The text carries the number of ranges but not their contents; those are added to
        // multiDrawRanges, which take() does not clear.
        record("glMultiDrawElements", mode, type, drawCount);
        for (GLsizei i = 0; i < drawCount; ++i)
            log().multiDrawRanges.push_back({counts[i], indices[i]});
    };

    t.glGenFramebuffers = [](GLsizei n, GLuint* names) {
        record("glGenFramebuffers", n);
        generate(n, names);
    };
    t.glDeleteFramebuffers = [](GLsizei n, const GLuint* names) { record("glDeleteFramebuffers", n, names[0]); };
    t.glBindFramebuffer = [](GLenum target, GLuint name) {
        record("glBindFramebuffer", target, name);
        // Remembered for every target, so code that saves the binding, binds its own framebuffer
        // and restores the old one reads back true values. The last bind wins.
        log().framebufferBinding = static_cast<GLint>(name);
    };
    t.glFramebufferTexture2D = [](GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level) {
        record("glFramebufferTexture2D", target, attachment, textarget, texture, level);
    };
    // Answers complete unless the test sets another status to take the code down its failure path.
    t.glCheckFramebufferStatus = [](GLenum target) -> GLenum {
        record("glCheckFramebufferStatus", target);
        return log().framebufferStatus;
    };
    t.glGenRenderbuffers = [](GLsizei n, GLuint* names) {
        record("glGenRenderbuffers", n);
        generate(n, names);
    };
    t.glDeleteRenderbuffers = [](GLsizei n, const GLuint* names) { record("glDeleteRenderbuffers", n, names[0]); };
    t.glBindRenderbuffer = [](GLenum target, GLuint name) { record("glBindRenderbuffer", target, name); };
    t.glRenderbufferStorage = [](GLenum target, GLenum format, GLsizei w, GLsizei h) {
        record("glRenderbufferStorage", target, format, w, h);
    };
    t.glFramebufferRenderbuffer = [](GLenum target, GLenum attachment, GLenum rbTarget, GLuint name) {
        record("glFramebufferRenderbuffer", target, attachment, rbTarget, name);
    };
    t.glGenerateMipmap = [](GLenum target) { record("glGenerateMipmap", target); };

    // Reports success every time; the failure of this call cannot be set from the log.
    t.setSwapInterval = [](int interval) {
        record("setSwapInterval", interval);
        return true;
    };
    // The window argument is ignored, so no real context is touched.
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
