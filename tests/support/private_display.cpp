// PrivateDisplay (see private_display.h): Xvfb picks a free display number itself and writes
// it to a pipe once it accepts connections (-displayfd), so parallel tests never race for one.
#include "tests/support/private_display.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <fcntl.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

namespace {

const char XVFB[] = "/usr/bin/Xvfb";
const int START_TIMEOUT_MS = 10000;

// The display number Xvfb writes to the pipe ("12\n"), or −1 when it says nothing in time.
int readDisplayNumber(int fd)
{
    std::string text;
    pollfd p = {fd, POLLIN, 0};
    while (text.find('\n') == std::string::npos) {
        if (poll(&p, 1, START_TIMEOUT_MS) <= 0)
            return -1;
        char buffer[16];
        const ssize_t n = read(fd, buffer, sizeof buffer);
        if (n <= 0)
            return -1;
        text.append(buffer, static_cast<size_t>(n));
    }
    return std::atoi(text.c_str());
}

}  // namespace

PrivateDisplay::PrivateDisplay()
{
    if (access(XVFB, X_OK) != 0)
        return;
    int fds[2];
    if (pipe(fds) != 0)
        return;
    const std::string writeFd = std::to_string(fds[1]);
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int devNull = open("/dev/null", O_RDWR);
        dup2(devNull, STDOUT_FILENO);
        dup2(devNull, STDERR_FILENO);
        execl(XVFB, XVFB, "-displayfd", writeFd.c_str(), "-screen", "0", "1024x768x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    const int number = pid > 0 ? readDisplayNumber(fds[0]) : -1;
    close(fds[0]);
    if (number < 0) {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        return;
    }
    pid_ = pid;
    const char* old = std::getenv("DISPLAY");
    hadDisplay_ = old != nullptr;
    if (old)
        oldDisplay_ = old;
    setenv("DISPLAY", (":" + std::to_string(number)).c_str(), 1);
}

PrivateDisplay::~PrivateDisplay()
{
    if (pid_ <= 0)
        return;
    kill(pid_, SIGTERM);
    while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {}
    if (hadDisplay_)
        setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else
        unsetenv("DISPLAY");
}

}  // namespace testsupport
