// AtomicFile (see atomic_file.h): the target's kind decides between a temporary file renamed
// over it and a write in place.
#include "framework/atomic_file.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool startsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Devices, pipes and the names under /dev and /proc (/dev/stdout may stand for a file the
// shell opened, which a rename would leave behind) are written where they are. A link at the
// name counts as what it points to only when it is followed.
bool writesInPlace(const std::string& spelled, const std::string& target, bool followed)
{
    if (startsWith(spelled, "/dev/") || startsWith(spelled, "/proc/") || startsWith(target, "/dev/") ||
        startsWith(target, "/proc/"))
        return true;
    struct stat info;
    const int found = followed ? stat(target.c_str(), &info) : lstat(target.c_str(), &info);
    return found == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode) && !S_ISLNK(info.st_mode);
}

}  // namespace

std::string fileBehindLink(const std::string& path)
{
    struct stat info;
    if (lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode))
        return path;
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return path;
    const std::string result = resolved;
    std::free(resolved);
    return result;
}

AtomicFile::AtomicFile(const char* path, unsigned mode, LinkAtTarget link, const char* temporaryEnding)
{
    if (!path || !*path) {
        fail(ENOENT);
        return;
    }
    const bool follow = link == LinkAtTarget::FOLLOW;
    target_ = follow ? fileBehindLink(path) : std::string(path);
    struct stat old;
    const bool exists = (follow ? stat(target_.c_str(), &old) : lstat(target_.c_str(), &old)) == 0;
    if (exists && S_ISDIR(old.st_mode)) {
        fail(EISDIR);
        return;
    }
    // A file the user may not write stays refused, as an ordinary open would refuse it.
    const bool regular = exists && S_ISREG(old.st_mode);
    if (regular && access(target_.c_str(), W_OK) != 0) {
        fail(errno);
        return;
    }
    if (writesInPlace(path, target_, follow)) {
        fd_ = open(target_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, mode);
        if (fd_ < 0)
            fail(errno);
        return;
    }
    if (!temporary_.create(target_, mode, temporaryEnding)) {
        fail(errno);
        return;
    }
    fd_ = temporary_.releaseDescriptor();
    if (regular)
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
        std::fclose(stream_);  // closes the descriptor as well
    else if (fd_ >= 0)
        close(fd_);
    stream_ = nullptr;
    fd_ = -1;
}

bool AtomicFile::write(const void* data, size_t size)
{
    if (fd_ < 0 || error_)
        return fail(error_ ? error_ : EBADF);
    if (!writeAllBytes(fd_, data, size))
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
    if (temporary_.path().empty()) {
        // In place: a device or pipe has nothing to rename; a close error is still a loss.
        const int fd = stream_ ? -1 : fd_;
        FILE* stream = stream_;
        stream_ = nullptr;
        fd_ = -1;
        if ((stream ? std::fclose(stream) : close(fd)) != 0)
            return fail(errno);
        return true;
    }
    if (fsync(fd_) != 0 || !temporary_.putInPlace()) {
        const int error = errno;
        abandon();
        return fail(error);
    }
    closeFile();
    return true;
}

void AtomicFile::abandon()
{
    const int saved = errno;
    temporary_.remove();
    closeFile();
    errno = saved;
}
