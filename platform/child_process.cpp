// Starting a program with posix_spawn (argument vector, own process group, default signal
// dispositions), feeding its standard input through a pipe, and waiting for its status.
#include "platform/child_process.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

// Runs one child program at a time and holds it by two values, its process id and the write end of
// the pipe to its input. A successful start sets both, write loops on the pipe, and finish closes
// the pipe, waits and resets both to −1, after which the object can start another program. The
// PATH search stands apart: start hands its program path to posix_spawn, which does not search
// PATH.
extern char** environ;

namespace platform {

namespace {

// Execute permission on a folder means it can be searched, so folders can pass the access test;
// the regular-file test rules them out.
bool isExecutableFile(const std::string& path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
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
    int pipeEnds[2];
    // Close-on-exec keeps the write end out of the child, which would otherwise hold its own input
    // open and never see it end; the copy made on standard input does not carry the flag.
    if (pipe2(pipeEnds, O_CLOEXEC) != 0) {
        error_ = std::strerror(errno);
        return false;
    }
    // A child that stops reading must give this program an error on write, not a signal.
    std::signal(SIGPIPE, SIG_IGN);

    posix_spawn_file_actions_t files;
    posix_spawn_file_actions_init(&files);
    posix_spawn_file_actions_adddup2(&files, pipeEnds[0], STDIN_FILENO);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t defaults, none;
    // An ignored signal stays ignored across exec, so without this reset the child would inherit
    // the SIGPIPE setting made above.
    sigemptyset(&defaults);
    sigaddset(&defaults, SIGPIPE);
    sigaddset(&defaults, SIGINT);
    sigaddset(&defaults, SIGTERM);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &defaults);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setpgroup(&attributes, 0);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETPGROUP);

    std::vector<char*> argv;
    for (const std::string& a : arguments)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.c_str(), &files, &attributes, argv.data(), environ);
    posix_spawn_file_actions_destroy(&files);
    posix_spawnattr_destroy(&attributes);
    // The child has its own copy; with this one closed, a write fails with EPIPE once no process
    // reads the pipe.
    close(pipeEnds[0]);
    if (result != 0) {
        close(pipeEnds[1]);
        error_ = std::strerror(result);
        return false;
    }
    pid_ = pid;
    input_ = pipeEnds[1];
    return true;
}

bool ChildProcess::write(const void* data, size_t size)
{
    const char* bytes = static_cast<const char*>(data);
    while (size > 0 && input_ >= 0) {
        const ssize_t n = ::write(input_, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            error_ = std::strerror(errno);
            return false;
        }
        bytes += n;
        size -= static_cast<size_t>(n);
    }
    return size == 0;
}

int ChildProcess::finish()
{
    // The input is closed before the wait, since a child that reads to the end of its input would
    // otherwise never exit and waitpid would block.
    if (input_ >= 0) {
        close(input_);
        input_ = -1;
    }
    if (pid_ <= 0)
        return -1;
    int status = 0;
    pid_t done;
    do {
        done = waitpid(pid_, &status, 0);
    } while (done < 0 && errno == EINTR);
    pid_ = -1;
    return done > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace platform
