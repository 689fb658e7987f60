// A library preloaded into the program by the settings kill test: writes into the settings
// file or its temporary files are cut into halves with a pause after each, so a save spends
// tens of milliseconds part-written and kills at random moments land inside saves. Short
// writes are ordinary behaviour of write(); a sound writer loops until all is written.
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <time.h>
#include <unistd.h>

namespace {

using WriteFunction = ssize_t (*)(int, const void*, size_t);

const size_t SPLIT_ABOVE_BYTES = 4096;
const long PAUSE_NANOSECONDS = 4 * 1000 * 1000;

bool isSettingsFile(int fd)
{
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    // The name may be of any length: the buffer grows until it holds it.
    std::string target(256, '\0');
    for (;;) {
        const ssize_t n = readlink(link, &target[0], target.size());
        if (n <= 0)
            return false;
        if (static_cast<size_t>(n) < target.size()) {
            target.resize(static_cast<size_t>(n));
            break;
        }
        target.resize(target.size() * 2);
    }
    return target.find("/Quorl/settings.toml") != std::string::npos;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t count)
{
    static const WriteFunction next = reinterpret_cast<WriteFunction>(dlsym(RTLD_NEXT, "write"));
    if (count <= SPLIT_ABOVE_BYTES || !isSettingsFile(fd))
        return next(fd, data, count);
    const ssize_t written = next(fd, data, count / 2);
    const timespec pause{0, PAUSE_NANOSECONDS};
    nanosleep(&pause, nullptr);
    return written;
}
