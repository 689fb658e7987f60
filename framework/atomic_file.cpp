// AtomicFile and the removal of stale temporary files (see atomic_file.h). Temporary files
// are named <target>.tmp.<process id>.<n> and locked with flock while they are written.
#include "framework/atomic_file.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const TEMPORARY_MARK = ".tmp.";

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// A file kept in a dotfile repository is often a link: the file it points to is replaced.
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

// Devices, pipes and the names under /dev and /proc (/dev/stdout may stand for a file the
// shell opened, which a rename would leave behind) are written where they are.
bool writesInPlace(const std::string& spelled, const std::string& resolved)
{
    if (startsWith(spelled, "/dev/") || startsWith(spelled, "/proc/") || startsWith(resolved, "/dev/") ||
        startsWith(resolved, "/proc/"))
        return true;
    struct stat info;
    return stat(resolved.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool writeAll(int fd, const char* p, size_t left)
{
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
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

// "<digits>.<digits>": the rest of a temporary file's name after its mark.
bool isTemporarySuffix(const char* s)
{
    int dots = 0;
    bool digit = false;
    for (; *s; ++s) {
        if (*s >= '0' && *s <= '9') {
            digit = true;
        } else if (*s == '.' && digit && dots == 0) {
            ++dots;
            digit = false;
        } else {
            return false;
        }
    }
    return dots == 1 && digit;
}

// Removes path when no writer holds its lock and it is still the file that was locked.
void removeIfUnlocked(const std::string& path)
{
    const int fd = open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat locked, named;
    if (fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        lstat(path.c_str(), &named) == 0 && named.st_dev == locked.st_dev && named.st_ino == locked.st_ino)
        unlink(path.c_str());
    close(fd);
}

}  // namespace

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

void syncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        close(fd);
    }
}

AtomicFile::AtomicFile(const char* path, unsigned mode)
{
    if (!path || !*path) {
        fail(ENOENT);
        return;
    }
    target_ = resolveLink(path);
    struct stat old;
    const bool exists = stat(target_.c_str(), &old) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return;
    }
    // A file the user may not write stays refused, as an ordinary open would refuse it.
    if (exists && S_ISREG(old.st_mode) && access(target_.c_str(), W_OK) != 0) {
        fail(errno);
        return;
    }
    if (writesInPlace(path, target_)) {
        fd_ = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        if (fd_ < 0)
            fail(errno);
        return;
    }
    // The process id keeps two programs saving at once apart, the counter one program's
    // writers. The lock tells removeStaleTemporaries that the file is being written.
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = target_ + TEMPORARY_MARK + std::to_string(getpid()) + "." + std::to_string(attempt);
        fd_ = open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        struct stat info;
        flock(fd_, LOCK_EX);
        // Between the open and the lock a cleaner may have found the file unlocked and
        // removed it: then the name is free again and the next one is tried.
        if (fstat(fd_, &info) == 0 && info.st_nlink > 0)
            break;
        close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        const int error = errno;
        temporary_.clear();
        fail(error ? error : EEXIST);
        return;
    }
    if (exists)
        fchmod(fd_, old.st_mode & 07777);
}

AtomicFile::~AtomicFile() { abandon(); }

bool AtomicFile::fail(int error)
{
    if (!error_)
        error_ = error;
    errno = error_;
    return false;
}

void AtomicFile::closeFile()
{
    if (stream_)
        std::fclose(stream_);  // closes fd_ as well
    else if (fd_ >= 0)
        close(fd_);
    stream_ = nullptr;
    fd_ = -1;
}

bool AtomicFile::write(const void* data, size_t size)
{
    if (fd_ < 0 || error_)
        return fail(error_ ? error_ : EBADF);
    if (!writeAll(fd_, static_cast<const char*>(data), size))
        return fail(errno);
    return true;
}

FILE* AtomicFile::stream()
{
    if (!stream_ && fd_ >= 0) {
        stream_ = fdopen(fd_, "wb");
        if (!stream_)
            fail(errno);
    }
    return stream_;
}

bool AtomicFile::commit()
{
    if (fd_ < 0) {
        abandon();
        return fail(error_ ? error_ : EBADF);
    }
    if (stream_ && (std::fflush(stream_) != 0 || std::ferror(stream_)))
        fail(errno ? errno : EIO);
    if (error_) {
        const int error = error_;
        abandon();
        return fail(error);
    }
    if (temporary_.empty()) {
        // In place: a device or pipe has nothing to rename; a close error is still a loss.
        const int fd = stream_ ? -1 : fd_;
        FILE* stream = stream_;
        stream_ = nullptr;
        fd_ = -1;
        if ((stream ? std::fclose(stream) : close(fd)) != 0)
            return fail(errno);
        return true;
    }
    // Renamed while still locked, so that no cleaner can take it for a stale one first.
    if (fsync(fd_) != 0 || rename(temporary_.c_str(), target_.c_str()) != 0) {
        const int error = errno;
        abandon();
        return fail(error);
    }
    temporary_.clear();
    closeFile();
    syncFolder(folderOf(target_));
    return true;
}

void AtomicFile::abandon()
{
    const int saved = errno;
    closeFile();
    if (!temporary_.empty())
        unlink(temporary_.c_str());
    temporary_.clear();
    errno = saved;
}

void removeStaleTemporaries(const std::string& target)
{
    const std::string resolved = resolveLink(target);
    const std::string folder = folderOf(resolved);
    const size_t slash = resolved.rfind('/');
    const std::string prefix = resolved.substr(slash == std::string::npos ? 0 : slash + 1) + TEMPORARY_MARK;
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return;
    while (const dirent* entry = readdir(entries)) {
        if (std::strncmp(entry->d_name, prefix.c_str(), prefix.size()) == 0 &&
            isTemporarySuffix(entry->d_name + prefix.size()))
            removeIfUnlocked(folder + "/" + entry->d_name);
    }
    closedir(entries);
}
