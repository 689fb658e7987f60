// Operating-system services on Linux: program folder, working directory, screen size,
// desktop folder, message boxes, last error.
#include "platform/system.h"

#include <SDL.h>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/sdl_video.h"

namespace platform {

namespace {

// Answers questions about the program's surroundings, with failures reported as an empty string,
// false or a fallback value. The desktop folder is found by trying candidates in turn, and
// lastErrorCode and lastErrorText work as a pair that folds errno and SDL's error text into one
// code. This flag is set through setBatchMode and makes showMessageBox stop after writing to
// standard error.
bool batch = false;

std::string homeFolder()
{
    const char* home = std::getenv("HOME");
    return home && *home ? std::string(home) : std::string();
}

// XDG_DESKTOP_DIR from $XDG_CONFIG_HOME/user-dirs.dirs, with $HOME expanded.
std::string xdgDesktopFolder(const std::string& home)
{
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    std::string config = configHome && *configHome ? std::string(configHome) : home + "/.config";
    FILE* f = std::fopen((config + "/user-dirs.dirs").c_str(), "r");
    if (!f)
        return std::string();
    std::string result;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        const char* key = "XDG_DESKTOP_DIR=\"";
        if (std::strncmp(line, key, std::strlen(key)) != 0)
            continue;
        std::string value = line + std::strlen(key);
        const size_t quote = value.find('"');
        if (quote == std::string::npos)
            break;
        value.resize(quote);
        // Only a leading $HOME is replaced: with home "/home/u", "$HOME/Desk" becomes "/home/u"
        // plus "/Desk". The path is not checked here; desktopFolder does that.
        if (value.compare(0, 5, "$HOME") == 0)
            value = home + value.substr(5);
        result = value;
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

std::string programFolder()
{
    char buffer[PATH_MAX];
    // readlink does not terminate the string, so one byte is held back for the null written below.
    const ssize_t n = readlink("/proc/self/exe", buffer, sizeof buffer - 1);
    if (n <= 0)
        return std::string();
    buffer[n] = '\0';
    std::string path(buffer);
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return std::string();
    // A program in the root folder keeps the root itself, not an empty path.
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool setWorkingDirectory(const std::string& path) { return !path.empty() && chdir(path.c_str()) == 0; }

std::string workingDirectory()
{
    char buffer[PATH_MAX];
    return getcwd(buffer, sizeof buffer) ? std::string(buffer) : std::string();
}

void screenSize(int* width, int* height)
{
    *width = 1024;
    *height = 768;
    SDL_DisplayMode mode;
    // The defaults already stored remain if either call fails, so the caller gets a usable size in
    // any case.
    if (ensureVideo() && SDL_GetDesktopDisplayMode(0, &mode) == 0) {
        *width = mode.w;
        *height = mode.h;
    }
}

// An empty result from xdgDesktopFolder fails isDirectory and falls through to the next candidate.
// Without HOME the last resort is ".", the working directory.
std::string desktopFolder()
{
    const std::string home = homeFolder();
    std::string desktop = xdgDesktopFolder(home);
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
    // Error is the default, so only the other two icons need a test.
    Uint32 flags = SDL_MESSAGEBOX_ERROR;
    if (icon == MessageIcon::Information)
        flags = SDL_MESSAGEBOX_INFORMATION;
    else if (icon == MessageIcon::Warning)
        flags = SDL_MESSAGEBOX_WARNING;
    SDL_ShowSimpleMessageBox(flags, caption, text, nullptr);
}

// A positive result is an errno value and -1 means that only SDL has an error. Successful calls
// generally leave errno alone, so call clearLastError before the operation to be checked, or an
// older error may be reported.
int lastErrorCode()
{
    if (errno != 0)
        return errno;
    const char* sdl = SDL_GetError();
    return sdl && *sdl ? -1 : 0;
}

std::string lastErrorText(int code)
{
    if (code > 0)
        return std::strerror(code);
    // The text is SDL's current one, not one saved with the code, so fetch it before another SDL
    // call can replace it.
    if (code == -1) {
        const char* sdl = SDL_GetError();
        return sdl ? std::string(sdl) : std::string();
    }
    return std::string();
}

void clearLastError()
{
    errno = 0;
    SDL_ClearError();
}

}  // namespace platform
