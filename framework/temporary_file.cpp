// TemporaryFile and the sweeps for stale temporaries (see temporary_file.h). Temporary files
// are named <target>.tmp.<process id>.<n><ending>, the target's name cut when the whole
// would pass the 255 bytes a name may have.
#include "framework/temporary_file.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const char* const TEMPORARY_MARK = ".tmp.";
const size_t NAME_LIMIT = 255;  // NAME_MAX of the usual file systems

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isLetterOrDigit(char c) { return isDigit(c) || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// An ending is empty or a point and up to 16 letters and digits, a letter among them (so
// that a name such as "x.tmp.1.2.3" is no temporary file's).
bool isEnding(const char* s)
{
    if (*s == '\0')
        return true;
    if (*s != '.')
        return false;
    size_t n = 0;
    bool letter = false;
    for (++s; *s; ++s, ++n) {
        if (!isLetterOrDigit(*s) || n >= 16)
            return false;
        letter = letter || !isDigit(*s);
    }
    return letter;
}

// "<digits>.<digits><ending>": the rest of a temporary file's name after its mark.
bool isTemporarySuffix(const char* s)
{
    const char* p = s;
    while (isDigit(*p))
        ++p;
    if (p == s || *p != '.')
        return false;
    const char* counter = ++p;
    while (isDigit(*p))
        ++p;
    return p != counter && isEnding(p);
}

// The target's name that a temporary file's name in a folder stands for (cut if it was cut),
// or empty when the name is not a temporary file's.
std::string targetOfTemporary(const char* name)
{
    const std::string text = name;
    for (size_t mark = text.rfind(TEMPORARY_MARK); mark != std::string::npos && mark > 0;
         mark = text.rfind(TEMPORARY_MARK, mark - 1)) {
        if (isTemporarySuffix(name + mark + std::strlen(TEMPORARY_MARK)))
            return text.substr(0, mark);
    }
    return std::string();
}

std::string temporaryName(const std::string& target, int attempt, const char* ending)
{
    const std::string suffix = std::string(TEMPORARY_MARK) + std::to_string(getpid()) + "." + std::to_string(attempt) +
                               ending;
    const size_t room = NAME_LIMIT > suffix.size() ? NAME_LIMIT - suffix.size() : 0;
    return target.substr(0, room) + suffix;
}

// Removes the entry when no writer holds its lock and it is still the file that was locked.
void removeIfUnlocked(int folder, const char* name)
{
    const int fd = openat(folder, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return;
    struct stat locked, named;
    if (fstat(fd, &locked) == 0 && S_ISREG(locked.st_mode) && flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == locked.st_dev &&
        named.st_ino == locked.st_ino)
        unlinkat(folder, name, 0);
    close(fd);
}

template <typename Belongs>
void sweep(const std::string& folderPath, Belongs belongs)
{
    DIR* entries = opendir(folderPath.c_str());
    if (!entries)
        return;
    const int folder = dirfd(entries);
    while (const dirent* entry = readdir(entries)) {
        const std::string target = targetOfTemporary(entry->d_name);
        if (!target.empty() && belongs(target, std::strlen(entry->d_name)))
            removeIfUnlocked(folder, entry->d_name);
    }
    closedir(entries);
}

}  // namespace

bool writeAllBytes(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

const char* fileEnding(const std::string& path)
{
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot <= slash + 1))
        return "";
    const char* ending = path.c_str() + dot;
    return isEnding(ending) ? ending : "";
}

std::string folderOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void syncFolder(const std::string& folder)
{
    const int fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        fsync(fd);
        ::close(fd);
    }
}

TemporaryFile::~TemporaryFile()
{
    remove();
    if (folder_ >= 0)
        ::close(folder_);
}

bool TemporaryFile::create(const std::string& target, unsigned mode, const char* ending)
{
    remove();
    if (!isEnding(ending) || target.empty() || target.back() == '/') {
        errno = EINVAL;
        return false;
    }
    const std::string folderPath = folderOf(target);
    target_ = nameOf(target);
    if (folder_ >= 0)
        ::close(folder_);
    folder_ = open(folderPath.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    if (folder_ < 0)
        return false;
    // The process id keeps two programs apart, the counter one program's files. The lock
    // tells the sweeps that the file is in use.
    for (int attempt = 0; attempt < 100; ++attempt) {
        name_ = temporaryName(target_, attempt, ending);
        fd_ = openat(folder_, name_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd_ < 0) {
            if (errno == EEXIST)
                continue;
            break;
        }
        flock(fd_, LOCK_EX);
        // Between the open and the lock a sweep may have found the file unlocked and removed
        // it: then the name is free again and the next one is tried.
        struct stat info;
        if (fstat(fd_, &info) == 0 && info.st_nlink > 0)
            break;
        ::close(fd_);
        fd_ = -1;
    }
    if (fd_ < 0) {
        const int error = errno ? errno : EEXIST;
        name_.clear();
        errno = error;
        return false;
    }
    path_ = (folderPath == "/" ? std::string() : folderPath) + "/" + name_;
    placed_ = false;
    return true;
}

bool TemporaryFile::putInPlace()
{
    if (name_.empty() || placed_) {
        errno = EBADF;
        return false;
    }
    // Renamed while still locked, so that no sweep can take it for a stale one first.
    if (renameat(folder_, name_.c_str(), folder_, target_.c_str()) != 0)
        return false;
    placed_ = true;
    const int folder = openat(folder_, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        fsync(folder);
        ::close(folder);
    }
    return true;
}

bool TemporaryFile::write(const void* data, size_t size)
{
    if (fd_ < 0) {
        errno = EBADF;
        return false;
    }
    return writeAllBytes(fd_, data, size);
}

int TemporaryFile::close()
{
    if (fd_ < 0)
        return 0;
    const int result = ::close(fd_);
    fd_ = -1;
    return result;
}

int TemporaryFile::releaseDescriptor()
{
    const int fd = fd_;
    fd_ = -1;
    return fd;
}

void TemporaryFile::remove()
{
    const int saved = errno;
    // Removed while still locked: no sweep can mistake it for a stale file meanwhile.
    if (!name_.empty() && !placed_)
        unlinkat(folder_, name_.c_str(), 0);
    close();
    name_.clear();
    path_.clear();
    placed_ = false;
    errno = saved;
}

void removeStaleTemporaries(const std::string& target)
{
    const std::string name = nameOf(target);
    sweep(folderOf(target), [&name](const std::string& cut, size_t length) {
        return cut == name || (length == NAME_LIMIT && name.compare(0, cut.size(), cut) == 0);
    });
}

void removeStaleTemporariesIn(const std::string& folder, bool (*belongsHere)(const std::string& targetName))
{
    sweep(folder, [belongsHere](const std::string& cut, size_t) { return belongsHere(cut); });
}
