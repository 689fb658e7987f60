// Non-blocking, regular-files-only opening for readers (see regular_file.h).
#include "framework/regular_file.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// Opens a path without waiting, checks the type on the open descriptor and only then returns it,
// either raw or wrapped in a C stream. Each outcome passes through report, which lets callers
// leave result null. On failure the descriptor is closed and errno still describes the cause.
void report(OpenResult* result, OpenResult value)
{
    if (result)
        *result = value;
}
}  // namespace

int openRegularFile(const char* path, OpenResult* result, long long* size)
{
    if (!path || !*path) {
        errno = ENOENT;
        report(result, OpenResult::MISSING);
        return -1;
    }
    // O_NONBLOCK makes the open of a FIFO without a writer return at once; the flag is
    // taken off again for the reading of a regular file.
    const int fd = open(path, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        report(result, errno == ENOENT || errno == ENOTDIR ? OpenResult::MISSING : OpenResult::FAILED);
        return -1;
    }
    struct stat info;
    // Asking the descriptor rather than the path means the check applies to the very file that was
    // opened, even if the path is replaced meanwhile.
    if (fstat(fd, &info) != 0) {
        // close may overwrite errno, so the cause is saved around it.
        const int error = errno;
        close(fd);
        errno = error;
        report(result, OpenResult::FAILED);
        return -1;
    }
    if (!S_ISREG(info.st_mode)) {
        close(fd);
        // No call failed here, so errno is set by hand to match the refusal.
        errno = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
        report(result, OpenResult::NOT_REGULAR);
        return -1;
    }
    const int flags = fcntl(fd, F_GETFL);
    if (flags < 0 || fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int error = errno;
        close(fd);
        errno = error;
        report(result, OpenResult::FAILED);
        return -1;
    }
    if (size)
        *size = static_cast<long long>(info.st_size);
    report(result, OpenResult::OK);
    return fd;
}

FILE* openRegularStream(const char* path, OpenResult* result, long long* size)
{
    const int fd = openRegularFile(path, result, size);
    if (fd < 0)
        return nullptr;
    // On success the stream owns the descriptor, and fclose closes both.
    FILE* stream = fdopen(fd, "rb");
    if (!stream) {
        const int error = errno;
        close(fd);
        errno = error;
        // Replaces the OK that openRegularFile has already reported.
        report(result, OpenResult::FAILED);
    }
    return stream;
}
