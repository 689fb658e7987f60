// AtomicFile: a file that is replaced whole or not at all. The bytes go to a temporary file
// made new in the target's folder (temporary_file.h), which is flushed, synced and renamed
// over the target only when all of it was written; on any failure, or when the writer is
// dropped unfinished, the temporary file is removed and the target (perhaps the very input
// being converted) stays as it was. Relies on TemporaryFile and POSIX fsync.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>

#include "framework/temporary_file.h"

// What a symbolic link at the target's name means to a writer.
enum class LinkAtTarget {
    REPLACE,  // the new file takes the link's place; the file it pointed to stays untouched
    FOLLOW,   // the link stays and the file it points to is replaced (a settings file kept in
              // a dotfile repository, in the user's own folder)
};

class AtomicFile {
public:
    // Starts the temporary file for path. Files are created with `mode` (less the umask);
    // an existing target passes its own permissions on. A target that is not a regular file
    // (a device, a pipe, /dev/stdout) is written in place, as it cannot be replaced.
    // temporaryEnding ends the temporary file's name (see TemporaryFile::create).
    explicit AtomicFile(const char* path, unsigned mode = 0666, LinkAtTarget link = LinkAtTarget::REPLACE,
                        const char* temporaryEnding = "");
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

    // The file's final name (a followed link resolved), and the temporary one (empty in
    // place), which another program may write by name before the commit.
    const std::string& target() const { return target_; }
    const std::string& temporary() const { return temporary_.path(); }

private:
    bool fail(int error);
    void closeFile();

    std::string target_;
    TemporaryFile temporary_;
    int fd_ = -1;
    FILE* stream_ = nullptr;
    int error_ = 0;  // errno of the first failure
};

// The file a symbolic link at path points to, resolved; path itself when it is no link.
std::string fileBehindLink(const std::string& path);
