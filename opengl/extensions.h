// Extension flags and entry points: one process-wide flag per OpenGL extension the system
// knows (and per window-system capability, under the desktop extension names), and one
// function pointer per entry point of the extensions that are present. loadExtensions()
// fills them from the current context; everything else reads them.
#pragma once

#include <string>

#include <GL/gl.h>
#include <GL/glext.h>

namespace ext {

// Entry points of the never-shipped GL2 proposals have no fixed signatures; they are kept
// as untyped pointers and must be cast before a call.
typedef void(APIENTRYP PFNGL2GENERICPROC)(void);

// NV_vertex_array_range's memory allocator, fetched from the window system (GLX here).
typedef void*(APIENTRYP PFNALLOCATEMEMORYNVPROC)(GLsizei size, GLfloat readfreq, GLfloat writefreq, GLfloat priority);
typedef void(APIENTRYP PFNFREEMEMORYNVPROC)(void* pointer);

// One flag per extension (has_GL_ARB_multitexture, has_WGL_ARB_pixel_format, …) and one
// pointer per entry point (glActiveTextureARB, …), null while its extension is absent; the
// names and what belongs to which extension are in extension_list.inc.
#define GL_EXTENSION(name) extern bool has_##name;
#define GL_EXTENSION_OR(name, other) extern bool has_##name;
#define WINDOW_EXTENSION(name) extern bool has_##name;
#define ENTRY_POINT(type, name) extern type name;
#define ENTRY_POINT_AS(type, name, lookup) extern type name;
#include "opengl/extension_list.inc"

// The version of the context the loader last ran on (0.0 when it had none).
extern int glMajorVersion;
extern int glMinorVersion;

}  // namespace ext

// True when name occurs in the space-separated extension string as a whole word: it starts
// the string or follows a space, and ends the string or is followed by a space. A null
// string or name yields false.
bool hasExtension(const char* extensionString, const char* name);

// Where the loader reads from: the context's extension string, the window-system capability
// string (WGL names) and the entry-point lookup.
struct ExtensionSources {
    const char* glExtensions = nullptr;
    const char* wglExtensions = nullptr;
    const char* glVersion = nullptr;
    void* (*getProcAddress)(const char* name) = nullptr;
};

// Reads the extensions of the current context and what the platform offers, writes every
// flag and fetches the entry points of the extensions that are present (the pointers of
// absent ones become null).
void loadExtensions();
// The same from given sources (tests and tools).
void loadExtensionsFrom(const ExtensionSources& sources);

// Every extension of the list with what the loader found when it last ran, one to a line
// ("GL_ARB_multitexture yes", "GL_NV_fence no"), in the list's order, CR LF between lines.
std::string describeKnownExtensions();

// The window-system capabilities as a space-separated list of WGL names, from the context's
// version and extensions and whether the platform can control the swap interval.
const char* platformCapabilities(const char* glVersion, const char* glExtensions, bool swapControl);

// The extension string without the names listed in hidden (separated by spaces or commas).
// loadExtensions hides the names in the environment variable FOGDEMO_HIDE_GL_EXTENSIONS, so
// that a run can behave as on a driver without them.
std::string withoutExtensions(const char* extensions, const char* hidden);
