// The settings file on disk (see settings_file.h). Relies on atomic_file and regular_file
// and on POSIX read, rename and mkdir.
#include "framework/settings_file.h"

#include "framework/atomic_file.h"
#include "framework/regular_file.h"
#include "platform/system.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called before a close or any other call that could change it.
std::string errnoText(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

// mkdir -p; folders made here are private to the user, as the XDG layout asks.
bool makeFolders(const std::string& folder, std::string* error)
{
    // Makes each leading part in turn: "/a/b" gives "/a", then "/a/b". Starting at 1 keeps the
    // leading slash from producing an empty name.
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/')
            continue;
        const std::string part = folder.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = errnoText("cannot create folder", part);
            return false;
        }
    }
    // EEXIST also comes back when a plain file has the name, so only this check proves that the
    // result is a folder. A link to a folder passes, since stat follows it.
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        *error = errnoText("cannot use folder", folder);
        return false;
    }
    return true;
}

bool exists(const std::string& path)
{
    struct stat info;
    // lstat looks at the name itself, so a dangling link counts as taken and moveSettingsFileAside
    // picks another name instead of replacing the link.
    return lstat(path.c_str(), &info) == 0;
}

}  // namespace

// The variable's folder wins, then homeFolder under HOME. The result is empty when neither gives a
// folder, so a caller has to test for that before using it.
std::string xdgFilePath(const char* variable, const char* homeFolder, const char* relative)
{
    const std::string folder = platform::absoluteFolderVariable(variable);
    if (!folder.empty())
        return folder + "/" + relative;
    const std::string home = platform::absoluteFolderVariable("HOME");
    if (!home.empty())
        return home + "/" + homeFolder + "/" + relative;
    return std::string();
}

namespace {

std::string& folderName()
{
    // Built at the first call, so the name is ready even for code that runs during static
    // initialisation.
    static std::string name = "Quorl";
    return name;
}

}  // namespace

bool setSettingsFolderName(const char* name)
{
    // The name must be a single path component: a slash, "." or ".." would lead to a different
    // folder. A refused name leaves the earlier one in force.
    if (!name || !*name || std::strchr(name, '/') || std::strlen(name) > 255 || !std::strcmp(name, ".") ||
        !std::strcmp(name, ".."))
        return false;
    folderName() = name;
    return true;
}

// The pointer is into the shared string, so a later setSettingsFolderName may invalidate it.
const char* settingsFolderName() { return folderName().c_str(); }

std::string settingsFilePath()
{
    return xdgFilePath("XDG_CONFIG_HOME", ".config", (folderName() + "/settings.toml").c_str());
}

// An empty file is OK with empty contents, which differs from MISSING. The error text is set only
// with FAILED, and contents never holds a partial file on return.
SettingsFileRead readSettingsFile(const std::string& path, size_t maxBytes, std::string* contents, std::string* error)
{
    contents->clear();
    OpenResult opened;
    long long size = 0;
    const int fd = openRegularFile(path.c_str(), &opened, &size);
    // A file where the folder should be means there is no settings file either.
    if (opened == OpenResult::MISSING)
        return SettingsFileRead::MISSING;
    if (opened == OpenResult::NOT_REGULAR) {
        *error = path + " is not a regular file";
        return SettingsFileRead::FAILED;
    }
    if (fd < 0) {
        *error = errnoText("cannot open", path);
        return SettingsFileRead::FAILED;
    }
    if (static_cast<unsigned long long>(size) > maxBytes) {
        close(fd);
        *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
        return SettingsFileRead::FAILED;
    }
    // The size is only a hint: the file may change while it is read, so the limit is
    // checked again on what actually arrives.
    char buffer[16384];
    for (;;) {
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            *error = errnoText("cannot read", path);
            close(fd);
            contents->clear();
            return SettingsFileRead::FAILED;
        }
        if (n == 0)
            break;
        // Checked before appending, so contents never grows past the limit. A file of exactly
        // maxBytes is accepted; one more byte fails.
        if (contents->size() + static_cast<size_t>(n) > maxBytes) {
            *error = path + " is larger than " + std::to_string(maxBytes) + " bytes";
            close(fd);
            contents->clear();
            return SettingsFileRead::FAILED;
        }
        contents->append(buffer, static_cast<size_t>(n));
    }
    close(fd);
    return SettingsFileRead::OK;
}

// Having nothing to move is a success too; movedTo stays empty then, which tells the two cases
// apart.
bool moveSettingsFileAside(const std::string& path, std::string* movedTo, std::string* error)
{
    movedTo->clear();
    if (!exists(path))
        return true;
    // An older damaged file is kept too: the first free name of .bad, .bad.2, .bad.3, …
    std::string target = path + ".bad";
    for (int n = 2; exists(target); ++n) {
        // Reached once .bad and .bad.2 to .bad.999 are all taken; the rename then replaces the
        // oldest name, .bad.
        if (n > 999) {
            target = path + ".bad";
            break;
        }
        target = path + ".bad." + std::to_string(n);
    }
    if (rename(path.c_str(), target.c_str()) != 0) {
        *error = errnoText("cannot move aside", path);
        return false;
    }
    syncFolder(folderOf(target));
    *movedTo = target;
    return true;
}

bool replaceSettingsFile(const std::string& path, const std::string& contents, std::string* error)
{
    // The folder has to exist first, because AtomicFile makes its temporary file there.
    if (!makeFolders(folderOf(path), error))
        return false;
    AtomicFile file(path.c_str(), 0644, LinkAtTarget::FOLLOW);
    if (!file.isOpen()) {
        *error = errnoText("cannot create", file.target());
        return false;
    }
    // The commit runs only after a complete write. On either failure the settings file stays as it
    // was, and the message names the file behind a followed link.
    if (!file.write(contents.data(), contents.size()) || !file.commit()) {
        *error = errnoText("cannot write", file.target());
        return false;
    }
    removeStaleTemporaries(file.target());
    return true;
}

SettingsFileLock::SettingsFileLock(const std::string& path, double waitSeconds)
{
    // The lock is on a separate file because replaceSettingsFile renames a new file over the
    // settings file: a lock on the old one would not hold back a program that opens the new one.
    const std::string lockPath = path + ".lock";
    if (!makeFolders(folderOf(lockPath), &error_))
        return;
    // O_NOFOLLOW refuses a link at this name and O_NONBLOCK keeps a pipe from stalling the open.
    // O_CLOEXEC matters because a flock lasts while any copy of the descriptor is open, so a
    // program started meanwhile could keep it held.
    const int fd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0600);
    if (fd < 0) {
        error_ = errnoText("cannot open the lock file", lockPath);
        return;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        error_ = lockPath + " is not a regular file";
        return;
    }
    // Saves take milliseconds: a lock held much longer belongs to a program that hangs.
    const timespec pause = {0, 5 * 1000 * 1000};
    // The wait is counted in pauses, not read from a clock, and the lock is tried before the limit
    // is tested. A wait of 0 makes one attempt; 0.012 makes four, giving up when waited reaches
    // 0.015.
    for (double waited = 0;; waited += 0.005) {
        if (flock(fd, LOCK_EX | LOCK_NB) == 0) {
            // Set only once the lock is held; each failing path closes the descriptor itself and
            // leaves its reason in error_.
            fd_ = fd;
            return;
        }
        if (errno != EWOULDBLOCK && errno != EINTR) {
            error_ = errnoText("cannot lock", lockPath);
            break;
        }
        if (waited >= waitSeconds) {
            error_ = lockPath + " stayed locked by another instance of the program";
            break;
        }
        nanosleep(&pause, nullptr);
    }
    close(fd);
}

SettingsFileLock::~SettingsFileLock()
{
    // Closing the descriptor releases the lock. The lock file stays on disk: removing it could let
    // two programs hold locks on different files of the same name.
    if (fd_ >= 0)
        close(fd_);
}
