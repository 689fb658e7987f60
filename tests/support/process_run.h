// Runs a program with arguments, in a folder and with extra environment entries, and
// collects its exit status, standard output and standard error.
#pragma once

#include <string>
#include <vector>

namespace testsupport {

struct RunResult {
    int status = -1;  // exit status, or −1 when it did not exit normally (signal, time-out)
    std::string out;
    std::string err;
};

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment = {}, const std::string& workingDir = "",
                     int timeoutSeconds = 120);

// True when the standard error of a sanitizer build shows LeakSanitizer's own tracer crashing
// at exit (it stops every thread of the program, Mesa's driver threads among them, and now and
// then fails at it) with no leak reported: a failure of the tool, not a finding in the program.
// runProgram runs the program again when this happens.
bool leakCheckerCrashed(const std::string& err);

} // namespace testsupport
