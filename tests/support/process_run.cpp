// runProgram: fork, redirect output into temporary files, exec, wait with a time limit.
#include "tests/support/process_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace testsupport {

namespace {

RunResult runOnce(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment, const std::string& workingDir,
                  int timeoutSeconds)
{
    ScratchDir scratch;
    const std::string outPath = scratch.file("out"), errPath = scratch.file("err");
    RunResult result;
    const pid_t pid = fork();
    if (pid < 0)
        return result;
    if (pid == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        dup2(out, 1);
        dup2(err, 2);
        const int in = open("/dev/null", O_RDONLY);
        dup2(in, 0);
        if (!workingDir.empty() && chdir(workingDir.c_str()) != 0)
            _exit(126);
        for (const std::string& e : environment) {
            const size_t eq = e.find('=');
            if (eq == std::string::npos)
                unsetenv(e.c_str());
            else
                setenv(e.substr(0, eq).c_str(), e.substr(eq + 1).c_str(), 1);
        }
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(program.c_str()));
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    int status = 0;
    for (int waited = 0;; ++waited) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (waited >= timeoutSeconds * 20) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        usleep(50000);
    }
    if (status != -1 && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    const auto out = readFile(outPath), err = readFile(errPath);
    result.out.assign(out.begin(), out.end());
    result.err.assign(err.begin(), err.end());
    return result;
}

} // namespace

bool leakCheckerCrashed(const std::string& err)
{
    return err.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           err.find("ERROR: LeakSanitizer: detected memory leaks") == std::string::npos;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& workingDir,
                     int timeoutSeconds)
{
    RunResult result = runOnce(program, args, environment, workingDir, timeoutSeconds);
    for (int retry = 0; retry < 2 && leakCheckerCrashed(result.err); ++retry) {
        std::fprintf(stderr, "note: the leak checker crashed in %s; running it again\n", program.c_str());
        result = runOnce(program, args, environment, workingDir, timeoutSeconds);
    }
    return result;
}

} // namespace testsupport
