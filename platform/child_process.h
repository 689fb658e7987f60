// ChildProcess: another program run with an argument vector (never through a shell), whose
// standard input is a pipe the caller writes into; standard output and error are shared with
// this program. It runs in a process group of its own, so a Ctrl-C in the terminal reaches
// only this program, which then ends the child's input in order. No child outlives this
// program: one still running when the program ends in any way — killed by a signal it cannot
// catch included — is killed with it. A child that stops reading cannot hold the program:
// a stop request (SIGINT, SIGTERM; see stop_signals.h) ends a write that waits for it, and
// a child that has not ended a moment after a stop request is ended by signals.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// The full path of an executable file called name in one of the folders of PATH; empty when
// there is none.
std::string findProgramOnPath(const char* name);

class ChildProcess {
public:
    // After a stop request the child has this long to end by itself before it is sent
    // SIGTERM, and as long again before SIGKILL.
    static constexpr double STOP_GRACE_SECONDS = 1.0;
    static constexpr double KILL_GRACE_SECONDS = 0.5;

    ChildProcess() = default;
    // Closes the input and waits for the child, if one is still running.
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts program (a path) with arguments (argument 0 first). False when it cannot be
    // started; errorText() says why. Start children from the main thread: the child is tied
    // to the thread that started it.
    bool start(const std::string& program, const std::vector<std::string>& arguments);
    // Writes all of the bytes to the child's input; false when the child stopped reading,
    // or when a stop was requested while the child took nothing.
    bool write(const void* data, size_t size);
    // Ends the child's input and waits for it: its exit status, or −1 when it did not exit
    // normally (killed by a signal) or was never started. After a stop request (also one that
    // arrives while it waits) the child gets STOP_GRACE_SECONDS to end, then SIGTERM, then
    // after KILL_GRACE_SECONDS SIGKILL.
    int finish();

    bool running() const { return pid_ > 0; }
    int pid() const { return pid_; }
    const std::string& errorText() const { return error_; }
    // The signal that ended the child the last finish() waited for; 0 when it exited.
    int endSignal() const { return endSignal_; }

private:
    int pid_ = -1;
    int endSignal_ = 0;
    int input_ = -1;
    std::string error_;
};

}  // namespace platform
