// The standard descriptors' stand-ins and the check of standard output at exit (see
// standard_output.h). POSIX fcntl and open, C stdio.
#include "platform/standard_output.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace platform {

void protectStandardStreams()
{
    for (int fd = 0; fd <= 2; ++fd) {
        if (fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        // open returns the lowest free number, which is this one.
        const int standIn = open("/dev/null", O_RDONLY);
        if (standIn >= 0 && standIn != fd)
            close(standIn);
    }
}

int finishStandardOutput(const char* program, int status)
{
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    // A write that failed earlier leaves the stream's error mark even when nothing is
    // left to flush now.
    if (flushed && !std::ferror(stdout))
        return status;
    const int error = errno;
    std::fprintf(stderr, "%s: cannot write standard output: %s\n", program,
                 error && !flushed ? std::strerror(error) : "a write to it failed");
    return status == 0 ? 1 : status;
}

}  // namespace platform
