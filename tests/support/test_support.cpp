// Implementation of the shared test helpers (see test_support.h).
#include "tests/support/test_support.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <algorithm>
#include <csignal>
#include <dirent.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

ScratchDir::ScratchDir()
{
    const char* base = std::getenv("TMPDIR");
    std::string templ = std::string(base && *base ? base : "/tmp") + "/fogdemo-test-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy. If it
    // fails, path_ stays empty and the destructor has nothing to remove.
    std::vector<char> buffer(templ.begin(), templ.end());
    buffer.push_back('\0');
    if (mkdtemp(buffer.data()))
        path_ = buffer.data();
}

ScratchDir::~ScratchDir()
{
    if (!path_.empty()) {
        // The error_code overloads report failure without throwing, which matters in a destructor.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
        // Trees deeper than a path may be long (tests of long names) are beyond remove_all;
        // rm walks them relative to each folder. The name is mkdtemp's, safe for a shell.
        if (std::filesystem::exists(path_, ignored) && std::system(("rm -rf -- '" + path_ + "'").c_str()) != 0)
            std::fprintf(stderr, "cannot remove the scratch folder %s\n", path_.c_str());
    }
}

bool fileExists(const std::string& path)
{
    std::error_code ignored;
    return std::filesystem::exists(path, ignored);
}

EnvGuard::EnvGuard(const char* name, const char* value) : name_(name), hadOld_(false)
{
    if (const char* old = std::getenv(name)) {
        // The old value is copied because the pointer from getenv may not survive the setenv
        // below. hadOld_ tells a variable that was set but empty from one that was not set, so
        // each is restored as it was.
        old_ = old;
        hadOld_ = true;
    }
    if (value)
        setenv(name, value, 1);
    else
        unsetenv(name);
}

EnvGuard::~EnvGuard()
{
    if (hadOld_)
        setenv(name_.c_str(), old_.c_str(), 1);
    else
        unsetenv(name_.c_str());
}

int occurrences(const std::string& text, const std::string& part)
{
    int n = 0;
    // The search resumes one character after each match, not after its end, so "aa" is found twice
    // in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++n;
    return n;
}

std::string lineAfter(const std::string& text, const std::string& start)
{
    for (const std::string& line : splitLines(text))
        if (line.compare(0, start.size(), start) == 0)
            return line.substr(start.size());
    return std::string();
}

std::vector<std::string> splitLines(const std::string& text, const std::string& separator)
{
    std::vector<std::string> lines;
    // Each round adds one piece, so an empty text gives one empty piece and "a\nb\n" gives "a",
    // "b" and "". The separator must not be empty, since start advances by its length.
    for (size_t start = 0;;) {
        const size_t end = text.find(separator, start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            return lines;
        start = end + separator.size();
    }
}

std::vector<std::string> folderEntries(const std::string& folder)
{
    std::vector<std::string> names;
    // A folder that cannot be opened gives the same empty list as an empty one.
    if (DIR* entries = opendir(folder.c_str())) {
        while (const dirent* entry = readdir(entries)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..")
                names.push_back(name);
        }
        closedir(entries);
    }
    std::sort(names.begin(), names.end());
    return names;
}

int runInChildProcess(const std::function<int()>& body)
{
    // Output still buffered at the fork would exist in both processes and could be written twice.
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child < 0)
        return -1;
    if (child == 0)
        _exit(body());
    int status = 0;
    if (waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

int runWithFileSizeLimit(long long bytes, const std::function<bool()>& body)
{
    // The limit is set in a child because a lowered hard limit cannot be raised again without
    // privilege, and the test process must go on writing freely.
    const int status = runInChildProcess([&] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
        setrlimit(RLIMIT_FSIZE, &limit);
        return body() ? 1 : 0;
    });
    return status == 1 ? 1 : status == 0 ? 0 : -1;
}

bool ScratchSettings::write(const std::string& text) const
{
    // The result of mkdir is not looked at: a folder already there is fine, and the outcome
    // reported is that of writeFile.
    mkdir(dir_.file("Quorl").c_str(), 0700);  // the program's own mode for it; may be there
    return writeFile(file(), text);
}

}  // namespace testsupport
