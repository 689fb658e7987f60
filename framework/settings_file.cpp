// The settings file on disk (see settings_file.h). Relies on POSIX: open, read, write,
// fsync, rename, mkdir, realpath.
#include "framework/settings_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string errnoText(const char* what, const std::string& path)
{
    return std::string(what) + " " + path + ": " + std::strerror(errno);
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

// mkdir -p; folders made here are private to the user, as the XDG layout asks.
bool makeFolders(const std::string& folder, std::string* error)
{
    for (size_t i = 1; i <= folder.size(); ++i) {
        if (i != folder.size() && folder[i] != '/')
            continue;
        const std::string part = folder.substr(0, i);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            *error = errnoText("cannot create folder", part);
            return false;
        }
    }
    struct stat info;
    if (stat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        errno = ENOTDIR;
        *error = errnoText("cannot use folder", folder);
        return false;
    }
    return true;
}

bool writeAll(int fd, const std::string& contents)
{
    const char* p = contents.data();
    size_t left = contents.size();
    while (left > 0) {
        const ssize_t n = write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is not an error.
void syncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

// A settings file kept in a dotfile repository is often a link: write through it.
std::string resolveLink(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return path;
    return resolved;
}

bool exists(const std::string& path)
{
    struct stat info;
    return lstat(path.c_str(), &info) == 0;
}

// A writer killed between creating its temporary file and renaming it leaves the file
// behind. Ones older than any save could take are removed; by age rather than by process
// id, since a process of another pid namespace may share the folder.
void removeStaleTemporaries(const std::string& folder, const std::string& target)
{
    const std::string prefix = target.substr(target.rfind('/') + 1) + ".tmp.";
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return;
    const time_t oldest = time(nullptr) - 600;
    while (const dirent* entry = readdir(entries)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) != 0)
            continue;
        const std::string path = folder + "/" + entry->d_name;
        struct stat info;
        if (lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < oldest)
            unlink(path.c_str());
    }
    closedir(entries);
}

}  // namespace

std::string xdgFilePath(const char* variable, const char* homeFolder, const char* relative)
{
    const char* folder = std::getenv(variable);
    if (folder && folder[0] == '/')
        return std::string(folder) + "/" + relative;
    const char* home = std::getenv("HOME");
    if (home && home[0] != '\0')
        return std::string(home) + "/" + homeFolder + "/" + relative;
    return std::string();
}

std::string settingsFilePath() { return xdgFilePath("XDG_CONFIG_HOME", ".config", "Quorl/settings.toml"); }

SettingsFileRead readSettingsFile(const std::string& path, size_t maxBytes, std::string* contents, std::string* error)
{
    contents->clear();
    const int fd = open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        // A file where the folder should be means there is no settings file either.
        if (errno == ENOENT || errno == ENOTDIR)
            return SettingsFileRead::MISSING;
        *error = errnoText("cannot open", path);
        return SettingsFileRead::FAILED;
    }
    struct stat info;
    if (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        close(fd);
        *error = path + " is not a regular file";
        return SettingsFileRead::FAILED;
    }
    if (static_cast<unsigned long long>(info.st_size) > maxBytes) {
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

bool moveSettingsFileAside(const std::string& path, std::string* movedTo, std::string* error)
{
    movedTo->clear();
    if (!exists(path))
        return true;
    // An older damaged file is kept too: the first free name of .bad, .bad.2, .bad.3, …
    std::string target = path + ".bad";
    for (int n = 2; exists(target); ++n) {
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
    const std::string target = resolveLink(path);
    const std::string folder = folderOf(target);
    if (!makeFolders(folder, error))
        return false;

    // The temporary name carries the process id, so two programs saving at once never
    // write into the same temporary file.
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = target + ".tmp." + std::to_string(getpid()) + "." + std::to_string(attempt);
        fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST)
            break;
    }
    if (fd < 0) {
        *error = errnoText("cannot create", temporary);
        return false;
    }
    // Keep the permissions the user gave the old file.
    struct stat old;
    if (stat(target.c_str(), &old) == 0 && S_ISREG(old.st_mode))
        fchmod(fd, old.st_mode & 07777);

    if (!writeAll(fd, contents) || fsync(fd) != 0) {
        *error = errnoText("cannot write", temporary);
        close(fd);
        unlink(temporary.c_str());
        return false;
    }
    if (close(fd) != 0) {
        *error = errnoText("cannot write", temporary);
        unlink(temporary.c_str());
        return false;
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        *error = errnoText("cannot replace", target);
        unlink(temporary.c_str());
        return false;
    }
    syncFolder(folder);
    removeStaleTemporaries(folder, target);
    return true;
}
