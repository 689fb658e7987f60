// writeOutputFile through AtomicFile; outputFolderProblem: stat.
#include "batch/output_file.h"

#include "framework/atomic_file.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

// Writes a whole file through AtomicFile and puts failures into words for the caller's message.
// The steps run in order and stop at the first failure, so commit is reached only after a complete
// write.
bool writeOutputFile(const std::string& path, const void* data, size_t size, std::string& error)
{
    AtomicFile file(path.c_str());
    if (file.isOpen() && file.write(data, size) && file.commit())
        return true;
    error = errno ? std::strerror(errno) : "not every byte was written";
    return false;
}

const char* outputFolderProblem(const std::string& named)
{
    // "out/" names the folder out: its parent must exist.
    const size_t last = named.find_last_not_of('/');
    // "out//" becomes "out"; a name made only of slashes has nothing to cut back to and is kept.
    const std::string path = last == std::string::npos ? named : named.substr(0, last + 1);
    const std::string folder = folderOf(path);
    struct stat st;
    // stat follows links, so a link to a folder is accepted.
    if (stat(folder.c_str(), &st) != 0)
        return "its folder does not exist";
    if (!S_ISDIR(st.st_mode))
        return "its folder is not a folder";
    return nullptr;
}

// A folder problem takes precedence; errno is consulted only when the folder is there.
std::string imageWriteProblem(const std::string& path)
{
    if (const char* problem = outputFolderProblem(path))
        return problem;
    return errno ? std::strerror(errno) : "the image could not be written";
}
