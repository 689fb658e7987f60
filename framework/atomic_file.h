// AtomicFile: a file that is replaced whole or not at all. The bytes go to a temporary file
// in the target's folder, which is flushed, synced and renamed over the target only when all
// of it was written; on any failure, or when the writer is dropped unfinished, the temporary
// file is removed and the target (perhaps the very input being converted) stays as it was.
// Relies on POSIX open, flock, fsync and rename.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

class AtomicFile {
public:
    // Starts the temporary file for path. Files are created with `mode` (less the umask);
    // an existing target passes its own permissions on. A target that is not a regular file
    // (a device, a pipe, /dev/stdout) is written in place, as it cannot be replaced. A
    // symbolic link is kept and the file it points to replaced.
    explicit AtomicFile(const char* path, unsigned mode = 0666);
    // An unfinished file is abandoned.
    ~AtomicFile();
    AtomicFile(const AtomicFile&) = delete;
    AtomicFile& operator=(const AtomicFile&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // Appends bytes; false from the first failure on (a full disk, the file-size limit).
    bool write(const void* data, size_t size);
    // A C stream on the same file for libraries that write through one (libpng, libjpeg);
    // null when not open. Use either it or write(), not both.
    FILE* stream();
    // Flushes, syncs and puts the file in place; true when the whole file is there. On
    // false the temporary file is gone, the target untouched and errno tells why.
    bool commit();
    // Drops what was written: the temporary file goes, the target stays.
    void abandon();

    // The file's final name (a link resolved), and the temporary one (empty in place).
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_; }

private:
    bool fail(int error);
    void closeFile();

    std::string target_;
    std::string temporary_;
    int fd_ = -1;
    FILE* stream_ = nullptr;
    int error_ = 0;  // errno of the first failure
};

// Removes the temporary files that writers of target left when they were killed before
// their rename. A writer holds a lock on its temporary file until it is renamed, so a file
// no process holds is stale whatever its age, and one being written now is never touched.
void removeStaleTemporaries(const std::string& target);

// The folder part of a path ("." for a bare name, "/" for a file in the root).
std::string folderOf(const std::string& path);
// Makes a rename or removal in the folder durable; a folder that cannot be synced is no
// error (some file systems refuse it).
void syncFolder(const std::string& folder);
