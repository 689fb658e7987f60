// Starting a program with fork and exec (argument vector, own process group, default signal
// dispositions, killed with its parent), feeding its standard input through a non-blocking
// pipe that is watched for stop requests, and waiting for its status with a deadline once a
// stop was requested.
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/clock.h"
#include "platform/stop_signals.h"

// Runs one child program at a time and holds it by two values, its process id and the write end of
// the pipe to its input. A successful start sets both, write loops on the pipe, and finish closes
// the pipe, waits and resets both to −1, after which the object can start another program. The
// PATH search stands apart: start hands its program path to posix_spawn, which does not search
// PATH.
extern char** environ;

namespace platform {

namespace {

// How often a wait looks at the child and at the stop flag.
const int POLL_MILLISECONDS = 20;

// Execute permission on a folder means it can be searched, so folders can pass the access test;
// the regular-file test rules them out.
bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

double secondsNow() { return static_cast<double>(performanceCounter()) / static_cast<double>(performanceFrequency()); }

// In the new process, between fork and exec: async-signal-safe calls only.
[[noreturn]] void becomeChild(pid_t parent, int input, int report, const char* program, char* const* argv)
{
    // Killed when the parent ends, however it ends; a parent gone already is caught by the check.
    prctl(PR_SET_PDEATHSIG, SIGKILL);
    if (getppid() != parent)
        _exit(127);
    setpgid(0, 0);
    if (dup2(input, STDIN_FILENO) < 0)
        _exit(127);
    struct sigaction defaults = {};
    defaults.sa_handler = SIG_DFL;
    sigemptyset(&defaults.sa_mask);
    // SIGXFSZ too: this program ignores it, but a helper that writes past the file-size
    // limit and takes the failed write for success would leave a cut file; the signal
    // ends it instead, and finish() tells which signal that was.
    for (int s : {SIGPIPE, SIGINT, SIGTERM, SIGXFSZ})
        sigaction(s, &defaults, nullptr);
    sigset_t none;
    sigemptyset(&none);
    sigprocmask(SIG_SETMASK, &none, nullptr);
    execve(program, argv, environ);
    const int error = errno;
    ssize_t ignored = ::write(report, &error, sizeof error);
    (void)ignored;
    _exit(127);
}

}  // namespace

std::string findProgramOnPath(const char* name)
{
    const char* path = std::getenv("PATH");
    if (!name || !*name || !path)
        return std::string();
    const std::string folders = path;
    size_t begin = 0;
    for (;;) {
        const size_t end = folders.find(':', begin);
        std::string folder = folders.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
        // An empty entry means the current folder: "/usr/bin::/opt" is tried as /usr/bin, then
        // ".", then /opt.
        if (folder.empty())
            folder = ".";
        const std::string candidate = folder + "/" + name;
        if (isExecutableFile(candidate))
            return candidate;
        if (end == std::string::npos)
            return std::string();
        begin = end + 1;
    }
}

ChildProcess::~ChildProcess() { finish(); }

bool ChildProcess::start(const std::string& program, const std::vector<std::string>& arguments)
{
    if (pid_ > 0 || arguments.empty()) {
        error_ = "nothing to start";
        return false;
    }
    // The input, and a pipe on which the child reports a failed exec (it closes unused when
    // exec succeeds).
    int inputEnds[2], reportEnds[2];
    if (pipe2(inputEnds, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    if (pipe2(reportEnds, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        close(inputEnds[0]);
        close(inputEnds[1]);
        return false;
    }
    // A child that stops reading must give this program an error on write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const pid_t parent = getpid();
    const pid_t pid = fork();
    if (pid == 0)
        becomeChild(parent, inputEnds[0], reportEnds[1], program.c_str(), argv.data());
    const int forkError = errno;
    close(inputEnds[0]);
    close(reportEnds[1]);
    if (pid < 0) {
        close(inputEnds[1]);
        close(reportEnds[0]);
        error_ = std::strerror(forkError);
        return false;
    }
    setpgid(pid, pid);  // also here, so the group exists whichever side runs first
    int execError = 0;
    ssize_t got;
    do {
        got = read(reportEnds[0], &execError, sizeof execError);
    } while (got < 0 && errno == EINTR);
    close(reportEnds[0]);
    if (got > 0) {
        close(inputEnds[1]);
        while (waitpid(pid, nullptr, 0) < 0 && errno == EINTR) {}
        error_ = std::strerror(execError);
        return false;
    }
    // Non-blocking, so that a write waiting for the child can watch for stop requests.
    fcntl(inputEnds[1], F_SETFL, fcntl(inputEnds[1], F_GETFL) | O_NONBLOCK);
    pid_ = pid;
    input_ = inputEnds[1];
    return true;
}

bool ChildProcess::write(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && input_ >= 0) {
        const ssize_t n = ::write(input_, bytes, size);
        if (n > 0) {
            bytes += n;
            size -= static_cast<size_t>(n);
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno == EAGAIN) {
            if (stopSignal() != 0) {
                error_ = std::string("it took no input after the stop request (") + stopSignalName(stopSignal()) + ")";
                return false;
            }
            pollfd ready = {input_, POLLOUT, 0};
            poll(&ready, 1, POLL_MILLISECONDS * 5);
            continue;
        }
        error_ = std::strerror(n < 0 ? errno : EIO);
        return false;
    }
    return size == 0;
}

int ChildProcess::finish()
{
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    endSignal_ = 0;
    int status = 0;
    double stopSeen = 0;  // when the wait first saw a stop request
    int signalsSent = 0;
    for (;;) {
        const pid_t done = waitpid(pid_, &status, WNOHANG);
        if (done == pid_)
            break;
        if (done < 0 && errno != EINTR) {
            pid_ = -1;  // not this program's child any more: nothing to report
            return -1;
        }
        if (stopSignal() != 0) {
            const double now = secondsNow();
            if (stopSeen == 0)
                stopSeen = now;
            // The child's whole group: a helper it started goes too.
            if (signalsSent == 0 && now - stopSeen >= STOP_GRACE_SECONDS) {
                kill(-pid_, SIGTERM);
                signalsSent = 1;
            } else if (signalsSent == 1 && now - stopSeen >= STOP_GRACE_SECONDS + KILL_GRACE_SECONDS) {
                kill(-pid_, SIGKILL);
                signalsSent = 2;
            }
        }
        const timespec pause = {0, POLL_MILLISECONDS * 1000000L};
        nanosleep(&pause, nullptr);
    }
    const bool exited = WIFEXITED(status);
    endSignal_ = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    pid_ = -1;
    return exited ? WEXITSTATUS(status) : -1;
}

}  // namespace platform
