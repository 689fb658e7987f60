// runProgram and startProgram: fork, redirect output into files, exec; runProgram waits with
// a time limit. startAndWaitFor and endedWithin watch a program that runs on.
#include "tests/support/process_run.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/support/test_support.h"

namespace testsupport {

namespace {

// In the child: a file for standard output or error, /dev/null when no name is given.
int openOutput(const std::string& path)
{
    return path.empty() ? open("/dev/null", O_WRONLY) : open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
}

RunResult runOnce(const std::string& program, const std::vector<std::string>& args,
                  const std::vector<std::string>& environment, const std::string& workingDir, int timeoutSeconds)
{
    // The scratch folder goes away when this function returns, so both output files are read into
    // the result before that.
    ScratchDir scratch;
    const std::string outPath = scratch.file("out"), errPath = scratch.file("err");
    RunResult result;
    const pid_t pid = startProgram(program, args, environment, workingDir, outPath, errPath);
    if (pid < 0)
        return result;
    int status = 0;
    // The child is polled every 50 ms, so 20 rounds make a second: the default limit of 120 s
    // allows 2400 rounds before the kill.
    for (int waited = 0;; ++waited) {
        const pid_t done = waitpid(pid, &status, WNOHANG);
        if (done == pid)
            break;
        if (waited >= timeoutSeconds * 20) {
            kill(pid, SIGKILL);
            // This blocking wait reaps the killed child, so no zombie stays behind; the -1 set
            // next keeps its wait status from being decoded and leaves result.status at -1.
            waitpid(pid, &status, 0);
            status = -1;
            break;
        }
        usleep(50000);
    }
    if (status != -1 && WIFEXITED(status))
        result.status = WEXITSTATUS(status);
    result.out = readText(outPath);
    result.err = readText(errPath);
    return result;
}

}  // namespace

pid_t startProgram(const std::string& program, const std::vector<std::string>& args,
                   const std::vector<std::string>& environment, const std::string& workingDir,
                   const std::string& outPath, const std::string& errPath)
{
    // Both a failed fork (-1) and the parent return at once; everything below runs in the child,
    // which leaves only through execv or _exit and so never returns into the caller's code.
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    // The redirections come before chdir, so relative output paths are resolved in the caller's
    // folder, while a relative program path is resolved in workingDir.
    dup2(open("/dev/null", O_RDONLY), 0);
    dup2(openOutput(outPath), 1);
    dup2(openOutput(errPath), 2);
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0)
        _exit(126);
    for (const std::string& e : environment) {
        // The split is at the first '=', so a value may hold more of them: "OPTS=A=1" sets OPTS to
        // "A=1", and "NAME=" sets an empty value instead of unsetting.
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
    // execv returns only on failure; the caller then sees exit status 127, or 126 when the working
    // folder could not be entered.
    execv(program.c_str(), argv.data());
    _exit(127);
}

pid_t startAndWaitFor(const std::string& mark, const std::string& program, const std::vector<std::string>& args,
                      const std::vector<std::string>& environment, const std::string& outPath,
                      const std::string& errPath)
{
    const pid_t pid = startProgram(program, args, environment, "", outPath, errPath);
    // 600 rounds of 50 ms make the 30 s. The pid comes back whether or not the mark was found, and
    // a failed start skips the wait.
    for (int i = 0; pid > 0 && i < 600 && readText(errPath).find(mark) == std::string::npos; ++i)
        usleep(50000);
    return pid;
}

bool processEnded(pid_t pid)
{
    const std::string stat = readText("/proc/" + std::to_string(pid) + "/stat");
    // The program name stands in parentheses and may itself contain ')' or spaces, so the last ')'
    // is the one to trust; the state letter follows one space after it, as in "12 (a) b) Z 1".
    const size_t close = stat.rfind(')');
    return stat.empty() || (close != std::string::npos && stat.compare(close + 2, 1, "Z") == 0);
}

bool endedWithin(pid_t pid, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The process is looked at before the clock, so even a limit of 0 gives one look. Nothing is
    // reaped here: a child still needs its waitpid.
    while (!processEnded(pid)) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        usleep(20000);
    }
    return true;
}

long residentKb(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    // The number is padded with blanks and followed by a unit; atol skips the first and stops at
    // the second. A zombie has no such line and gives -1.
    while (std::getline(status, line))
        if (line.compare(0, 6, "VmRSS:") == 0)
            return std::atol(line.c_str() + 6);
    return -1;
}

std::string withOption(const char* variable, const std::string& option)
{
    const char* old = std::getenv(variable);
    // An unset or empty variable gets no leading ':'. With "A=1" held and "B=2" added the entry is
    // "NAME=A=1:B=2", which startProgram splits at the first '='.
    return std::string(variable) + "=" + (old && *old ? std::string(old) + ":" : std::string()) + option;
}

bool leakCheckerCrashed(const std::string& err)
{
    return err.find("LeakSanitizer has encountered a fatal error") != std::string::npos &&
           err.find("ERROR: LeakSanitizer: detected memory leaks") == std::string::npos;
}

RunResult runProgram(const std::string& program, const std::vector<std::string>& args,
                     const std::vector<std::string>& environment, const std::string& workingDir, int timeoutSeconds)
{
    RunResult result = runOnce(program, args, environment, workingDir, timeoutSeconds);
    // At most three runs in all, each with fresh output files, but whatever the program changes
    // elsewhere carries over from one run to the next.
    for (int retry = 0; retry < 2 && leakCheckerCrashed(result.err); ++retry) {
        std::fprintf(stderr, "note: the leak checker crashed in %s; running it again\n", program.c_str());
        result = runOnce(program, args, environment, workingDir, timeoutSeconds);
    }
    return result;
}

}  // namespace testsupport
