// writeOutputFile: fopen, fwrite, fflush and fclose, each checked; outputFolderProblem: stat.
#include "demo/output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// The first failure decides the message: a short write skips the flush, and a later close error
// does not replace the earlier one.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        error = std::strerror(errno);
        return false;
    }
    bool ok = std::fwrite(data, 1, size, file) == size && std::fflush(file) == 0;
    // errno is saved at once, because fclose may overwrite it.
    int failure = ok ? 0 : errno;
    // The close runs even after a failed write, so the handle is not leaked.
    if (std::fclose(file) != 0 && ok) {
        ok = false;
        failure = errno;
    }
    if (ok)
        return true;
    error = failure ? std::strerror(failure) : "not every byte was written";
    struct stat st;
    if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode))
        unlink(path.c_str());  // never devices such as /dev/full
    return false;
}

const char* outputFolderProblem(const std::string& named)
{
    // "out/" names the folder out: its parent must exist.
    const size_t last = named.find_last_not_of('/');
    // A name made only of slashes has no last part to cut at and is kept whole.
    const std::string path = last == std::string::npos ? named : named.substr(0, last + 1);
    const size_t slash = path.rfind('/');
    // "a.svg" gives ".", "/a.svg" gives "/" and "out/a.svg" gives "out".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat st;
    if (stat(folder.c_str(), &st) != 0)
        return "its folder does not exist";
    if (!S_ISDIR(st.st_mode))
        return "its folder is not a folder";
    return nullptr;
}
