// Operating-system services on Linux: program folder, working directory, screen size,
// desktop folder, message boxes, last error.
#include "platform/system.h"

#include <SDL.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <set>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl_video.h"

namespace platform {

namespace {

bool batch = false;

// XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, with $HOME expanded.
std::string xdgDesktopFolder(const std::string& home)
{
    // A relative XDG_CONFIG_HOME comes back empty, so it falls back to ~/.config just as an unset
    // one does.
    std::string config = absoluteFolderVariable("XDG_CONFIG_HOME");
    if (config.empty() && !home.empty())
        config = home + "/.config";
    if (config.empty())
        return std::string();
    FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!f)
        return std::string();
    std::string result;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        const char* key = "XDG_DESKTOP_DIR=\"";
        // The key must start the line, so an entry commented out with # is passed over.
        if (std::strncmp(line, key, std::strlen(key)) != 0)
            continue;
        std::string value = line + std::strlen(key);
        const size_t quote = value.find('"');
        if (quote == std::string::npos)
            break;
        value.resize(quote);
        // With home "/home/u", "$HOME/Desk" becomes "/home/u/Desk"; without a home the value is
        // emptied and the test below rejects it.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home.empty() ? std::string() : home + value.substr(5);
        if (!value.empty() && value[0] == '/')
            result = value;
        // The first matching entry decides, even when its value was not usable.
        break;
    }
    std::fclose(f);
    return result;
}

}  // namespace

bool isDirectory(const std::string& path)
{
    struct stat st;
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string absoluteFolderVariable(const char* variable)
{
    const char* value = std::getenv(variable);
    if (!value || !*value)
        return std::string();
    if (value[0] == '/')
        return value;
    static std::mutex mutex;
    static std::set<std::string> reported;
    // The lock guards the set and keeps the report to one per variable name: insert's second is
    // true only when the name was not there yet.
    const std::lock_guard<std::mutex> lock(mutex);
    if (reported.insert(variable).second)
        std::fprintf(stderr, "fogdemo: %s=%s is not an absolute path; it is ignored\n", variable, value);
    return std::string();
}

std::string programFolder()
{
    // The link's length is not known before it is read: the buffer grows until it holds it.
    std::string path(256, '\0');
    for (;;) {
        const ssize_t n = readlink("/proc/self/exe", &path[0], path.size());
        if (n <= 0)
            return std::string();
        // readlink cuts a long target short without an error and adds no terminator, so only a
        // count below the buffer size proves the path whole. A 300-byte path fills the 256 bytes,
        // is read again into 512 and then trimmed to 300.
        if (static_cast<size_t>(n) < path.size()) {
            path.resize(static_cast<size_t>(n));
            break;
        }
        path.resize(path.size() * 2);
    }
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // A program in the root folder keeps the root itself, not an empty path.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool setWorkingDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string workingDirectory()
{
    // getcwd allocates what the name needs, also past PATH_MAX.
    char* name = getcwd(nullptr, 0);
    if (!name)
        return std::string();
    // The name is copied before the buffer that getcwd allocated is freed.
    const std::string result = name;
    std::free(name);
    return result;
}

void screenSize(int* width, int* height)
{
    *width = 1024;
    *height = 768;
    SDL_DisplayMode mode;
    // The defaults set above stay when video cannot start or the mode query fails.
    if (ensureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    }
}

std::string desktopFolder()
{
    const std::string home = absoluteFolderVariable("HOME");
    std::string desktop = xdgDesktopFolder(home);
    // An empty result from the lookup fails this test too, so a missing configuration and a
    // deleted folder both go on to ~/Desktop.
    if (isDirectory(desktop))
        return desktop;
    if (!home.empty() && isDirectory(home + "/Desktop"))
        return home + "/Desktop";
    return home.empty() ? std::string(".") : home;
}

void setBatchMode(bool on) { batch = on; }
bool batchMode() { return batch; }

void showMessageBox(const char* text, const char* caption, MessageIcon icon)
{
    std::fprintf(stderr, "%s: %s\n", caption, text);
    // A box blocks until it is clicked, even on a virtual display: never in a batch run.
    if (batch || !std::getenv("DISPLAY") || !ensureVideo())
        return;
    Uint32 flags = SDL_MESSAGEBOX_ERROR;
    if (icon == MessageIcon::Information)
        flags = SDL_MESSAGEBOX_INFORMATION;
    else if (icon == MessageIcon::Warning)
        flags = SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
}

int lastErrorCode()
{
    // errno wins over SDL's text. SDL errors share the code −1, which cannot clash with errno's
    // positive values.
    if (errno != 0)
        return errno;
    const char* sdl = SDL_GetError();
    return sdl && *sdl ? -1 : 0;
}

std::string lastErrorText(int code)
{
    if (code > 0)
        return std::strerror(code);
    // The text is SDL's current one, not a copy from when the code was taken, so ask for it before
    // further SDL calls.
    if (code == -1) {
        const char* sdl = SDL_GetError();
        return sdl ? std::string(sdl) : std::string();
    }
    return std::string();
}

void clearLastError()
{
    // Successful calls generally leave both errors standing, so clear them before an operation
    // whose failure is to be read afterwards.
    errno = 0;
    SDL_ClearError();
}

}  // namespace platform
