// fileProblem: stat and access, turned into the words a message needs.
#include "framework/file_problem.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// Asks stat first for existence and type, then access for permission, and returns literals except
// where errno's text must be formatted into the shared static buffer.
const char* fileProblem(const char* path)
{
    static char reason[160];
    struct stat st;
    if (!path || !*path)
        return "no file name";
    if (stat(path, &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return "not found";
        std::snprintf(reason, sizeof reason, "cannot be read: %s", std::strerror(errno));
        return reason;
    }
    if (S_ISDIR(st.st_mode))
        return "a folder, not a file";
    // stat follows symbolic links, so a link to a regular file passes here.
    if (!S_ISREG(st.st_mode))
        return "not a regular file";
    if (access(path, R_OK) != 0) {
        std::snprintf(reason, sizeof reason, "cannot be read: %s", std::strerror(errno));
        return reason;
    }
    return nullptr;
}
