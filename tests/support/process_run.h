// Runs a program with arguments, in a folder and with extra environment entries, and
// collects its exit status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

#include <sys/types.h>

namespace testsupport {

struct RunResult {
    int status = -1;  // exit status, or −1 when it did not exit normally (signal, time-out)
    std::string out;
    std::string err;
};

// Environment entries are "NAME=value" (set) or "NAME" (unset).
RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {}, const std::string& workingDir = "",
                     int timeoutSeconds = 120);

// Starts the program without waiting for it: standard input from /dev/null, standard output
// and error into the files named (thrown away when a name is empty). The process id, or −1.
// For tests that watch or kill the program while it runs; the caller waits for it.
pid_t startProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment = {}, const std::string& workingDir = "",
                   const std::string& outPath = "", const std::string& errPath = "");

// startProgram with standard output and error into outPath and errPath, then a wait of up to
// 30 s until the standard error holds mark (a progress line, a message the run is known to
// give early). The process id, or −1; the caller looks at what the error file holds.
pid_t startAndWaitFor(const std::string& mark, const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& outPath,
                      const std::string& errPath);

// Whether process pid has ended: gone, or a zombie nobody reaped (in a container the first
// process may reap none).
bool processEnded(pid_t pid);
// Whether process pid has ended within the seconds given, looked at every 20 ms.
bool endedWithin(pid_t pid, double seconds);

// The resident memory of a running process in KB, from /proc (−1 when it cannot be read).
long residentKb(pid_t pid);

// An environment entry that adds option to the options the variable holds now, as the
// sanitizers' variables take them ("A=1:B=2").
std::string withOption(const char* variable, const std::string& option);

// True when the standard error of a sanitizer build shows LeakSanitizer's own tracer crashing
// at exit (it stops every thread of the program, Mesa's driver threads among them, and now and
// then fails at it) with no leak reported: a failure of the tool, not a finding in the program.
// runProgram runs the program again when this happens.
bool leakCheckerCrashed(const std::string& err);

}  // namespace testsupport
