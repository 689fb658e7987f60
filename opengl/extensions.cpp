// The extension loader: the flags, the pointers and the loader's walk, all made from
// extension_list.inc; the whole-word search and the window-system capabilities this
// platform offers (SDL2 pixel formats and swap control, framebuffer objects).
#include "opengl/extensions.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/gl_context.h"

namespace ext {

#define GL_EXTENSION(name) bool has_##name = false;
#define GL_EXTENSION_OR(name, other) bool has_##name = false;
#define WINDOW_EXTENSION(name) bool has_##name = false;
#define ENTRY_POINT(type, name) type name = nullptr;
#define ENTRY_POINT_AS(type, name, lookup) type name = nullptr;
#include "opengl/extension_list.inc"

int glMajorVersion = 0;
int glMinorVersion = 0;

}  // namespace ext

namespace {

// One line of the extension list, as the loader walks it: an extension with its flag, or an
// entry point of the extension before it with how the fetched address is stored.
enum class ListItemKind { GlExtension, WindowExtension, EntryPoint };

struct ListItem {
    ListItemKind kind;
    const char* name;         // the extension's name, or the name an entry point is looked up by
    const char* alternative;  // a second name that sets the same flag, or null
    bool* flag;
    void (*store)(void* address);
};

const ListItem EXTENSION_LIST[] = {
#define GL_EXTENSION(name) {ListItemKind::GlExtension, #name, nullptr, &ext::has_##name, nullptr},
#define GL_EXTENSION_OR(name, other) {ListItemKind::GlExtension, #name, #other, &ext::has_##name, nullptr},
#define WINDOW_EXTENSION(name) {ListItemKind::WindowExtension, #name, nullptr, &ext::has_##name, nullptr},
#define ENTRY_POINT_AS(type, name, lookup)                                                                             \
    {ListItemKind::EntryPoint, lookup, nullptr, nullptr,                                                               \
     [](void* address) { ext::name = reinterpret_cast<decltype(ext::name)>(address); }},
#define ENTRY_POINT(type, name) ENTRY_POINT_AS(type, name, #name)
#include "opengl/extension_list.inc"
};

// "4.5 (Compatibility Profile) Mesa 22.3.6" or "OpenGL ES 3.2 …": the first two numbers.
void parseVersion(const char* version, int* major, int* minor)
{
    *major = 0;
    *minor = 0;
    if (!version)
        return;
    while (*version && (*version < '0' || *version > '9'))
        ++version;
    char* end = nullptr;
    *major = static_cast<int>(std::strtol(version, &end, 10));
    if (end && *end == '.')
        *minor = static_cast<int>(std::strtol(end + 1, nullptr, 10));
}

bool versionAtLeast(int major, int minor, int wantMajor, int wantMinor)
{
    return major > wantMajor || (major == wantMajor && minor >= wantMinor);
}

}  // namespace

bool hasExtension(const char* extensionString, const char* name)
{
    if (!extensionString || !name || !*name)
        return false;
    const size_t length = std::strlen(name);
    for (const char* p = std::strstr(extensionString, name); p; p = std::strstr(p + 1, name)) {
        const bool startsWord = p == extensionString || p[-1] == ' ';
        const char after = p[length];
        if (startsWord && (after == ' ' || after == '\0'))
            return true;
    }
    return false;
}

const char* platformCapabilities(const char* glVersion, const char* glExtensions, bool swapControl)
{
    static char capabilities[256];
    int major = 0, minor = 0;
    parseVersion(glVersion, &major, &minor);
    const bool framebufferObjects = versionAtLeast(major, minor, 3, 0) ||
                                    hasExtension(glExtensions, "GL_ARB_framebuffer_object") ||
                                    hasExtension(glExtensions, "GL_EXT_framebuffer_object");
    const bool floatTextures = versionAtLeast(major, minor, 3, 0) ||
                               hasExtension(glExtensions, "GL_ARB_texture_float") ||
                               hasExtension(glExtensions, "GL_ATI_texture_float");
    const bool multisample = versionAtLeast(major, minor, 1, 3) || hasExtension(glExtensions, "GL_ARB_multisample");

    // SDL chooses every pixel format from attributes.
    std::snprintf(capabilities, sizeof capabilities, "WGL_ARB_pixel_format%s%s%s%s",
                  multisample ? " WGL_ARB_multisample" : "", swapControl ? " WGL_EXT_swap_control" : "",
                  framebufferObjects ? " WGL_ARB_pbuffer WGL_ARB_render_texture" : "",
                  framebufferObjects && floatTextures ? " WGL_ATI_pixel_format_float" : "");
    return capabilities;
}

void loadExtensionsFrom(const ExtensionSources& sources)
{
    parseVersion(sources.glVersion, &ext::glMajorVersion, &ext::glMinorVersion);

    // Each entry point belongs to the extension listed last before it. Pointers of an absent
    // extension are cleared, so that nothing can call into a context that is gone.
    bool present = false;
    for (const ListItem& item : EXTENSION_LIST) {
        switch (item.kind) {
        case ListItemKind::GlExtension:
            present = hasExtension(sources.glExtensions, item.name) ||
                      (item.alternative && hasExtension(sources.glExtensions, item.alternative));
            *item.flag = present;
            break;
        case ListItemKind::WindowExtension:
            present = hasExtension(sources.wglExtensions, item.name) || hasExtension(sources.glExtensions, item.name);
            *item.flag = present;
            break;
        case ListItemKind::EntryPoint:
            item.store(present && sources.getProcAddress ? sources.getProcAddress(item.name) : nullptr);
            break;
        }
    }
    // Compressed uploads need the one entry point they call.
    if (!ext::glCompressedTexImage2DARB)
        ext::has_GL_ARB_texture_compression = false;
}

std::string describeKnownExtensions()
{
    std::string lines;
    for (const ListItem& item : EXTENSION_LIST) {
        if (item.kind == ListItemKind::EntryPoint)
            continue;
        if (!lines.empty())
            lines += "\r\n";
        lines += item.name;
        lines += *item.flag ? " yes" : " no";
    }
    return lines;
}

std::string withoutExtensions(const char* extensions, const char* hidden)
{
    std::string kept;
    if (!extensions)
        return kept;
    std::string hide = hidden ? hidden : "";
    std::replace(hide.begin(), hide.end(), ',', ' ');
    const char* p = extensions;
    while (*p) {
        while (*p == ' ')
            ++p;
        const char* end = p;
        while (*end && *end != ' ')
            ++end;
        const std::string name(p, end);
        if (!name.empty() && !hasExtension(hide.c_str(), name.c_str()))
            kept += (kept.empty() ? "" : " ") + name;
        p = end;
    }
    return kept;
}

void loadExtensions()
{
    ExtensionSources sources;
    sources.glExtensions = reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS));
    static std::string filtered;  // the string must outlive the loading
    if (const char* hidden = std::getenv("FOGDEMO_HIDE_GL_EXTENSIONS")) {
        filtered = withoutExtensions(sources.glExtensions, hidden);
        sources.glExtensions = filtered.c_str();
    }
    sources.glVersion = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    sources.wglExtensions = platformCapabilities(sources.glVersion, sources.glExtensions, platform::hasGLSwapControl());
    sources.getProcAddress = platform::getGLProcAddress;
    loadExtensionsFrom(sources);
}
