// Scratch folder and failed checks for the fuzz targets (see fuzz_support.h).
#include "fuzz/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fuzzsupport {

namespace {

std::string makeScratch()
{
    // A memory file system makes the per-input writes (and the settings file's fsync) cheap.
    std::string base = "/dev/shm";
    struct stat info;
    if (stat(base.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || access(base.c_str(), W_OK) != 0) {
        const char* tmp = std::getenv("TMPDIR");
        base = tmp && *tmp ? tmp : "/tmp";
    }
    // The process id in the name lets scripts/fuzz remove the folders of runs that crashed.
    std::string pattern = base + "/fogdemo-fuzz-" + std::to_string(getpid()) + "-XXXXXX";
    if (!mkdtemp(&pattern[0])) {
        std::perror("fogdemo fuzz: cannot make a scratch folder");
        std::abort();
    }
    return pattern;
}

void removeTree(const std::string& path, bool removeSelf)
{
    if (DIR* dir = opendir(path.c_str())) {
        while (dirent* entry = readdir(dir)) {
            if (!std::strcmp(entry->d_name, ".") || !std::strcmp(entry->d_name, ".."))
                continue;
            const std::string child = path + "/" + entry->d_name;
            struct stat info;
            if (lstat(child.c_str(), &info) == 0 && S_ISDIR(info.st_mode))
                removeTree(child, true);
            else
                unlink(child.c_str());
        }
        closedir(dir);
    }
    if (removeSelf)
        rmdir(path.c_str());
}

void removeScratchAtExit() { removeTree(scratchDir(), true); }

}  // namespace

const std::string& scratchDir()
{
    // Never destroyed: the exit handler that removes the folder still needs the name.
    static const std::string* dir = [] {
        const std::string* made = new std::string(makeScratch());
        std::atexit(removeScratchAtExit);
        return made;
    }();
    return *dir;
}

std::string scratchFile(const char* name) { return scratchDir() + "/" + name; }

void clearScratch() { removeTree(scratchDir(), false); }

void fail(const char* file, int line, const char* what)
{
    std::fprintf(stderr, "fogdemo fuzz: check failed at %s:%d: %s\n", file, line, what);
    std::fflush(stderr);
    std::abort();
}

}  // namespace fuzzsupport
