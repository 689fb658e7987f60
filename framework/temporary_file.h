// TemporaryFile: a file made new beside a target — the partial form of a file that is
// renamed over the target when whole (AtomicFile), or a helper's input that goes away at the
// end (the music a video encoder reads). It is created exclusively (O_EXCL: never through a
// link or a file planted at its name), locked with flock while it lives, and removed when
// dropped. A writer killed before it could remove its file leaves it unlocked, and the sweeps
// below remove such files at the next run into the same place. Relies on POSIX openat,
// flock, renameat and unlinkat.
#pragma once

#include <cstddef>
#include <string>

class TemporaryFile {
public:
    TemporaryFile() = default;
    // Removes the file unless it was put in place.
    ~TemporaryFile();
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    // Makes the file in target's folder under a name of target's (within the 255 bytes a
    // name may have), this process's id and a counter, followed by ending (".mp4" for a
    // program that picks the format by the name; up to 16 letters and digits after the
    // point, a letter among them; or empty). mode less the umask. False with errno set when it cannot be made.
    bool create(const std::string& target, unsigned mode, const char* ending = "");

    // Appends all of the bytes; false with errno set when a write fails.
    bool write(const void* data, size_t size);
    int descriptor() const { return fd_; }
    bool isOpen() const { return fd_ >= 0; }
    // The file's path, for messages and for programs that open it by name.
    const std::string& path() const { return path_; }

    // Renames the file over the target it was made beside (a link there is replaced, not
    // followed) and makes the rename durable; the descriptor stays open for close(). False
    // with errno set; the file then still exists.
    bool putInPlace();
    // Closes the descriptor (after putInPlace, or to hand the file on); 0 or close's error.
    int close();
    // Hands the descriptor to the caller, who closes it (and so ends the lock) after the
    // file was put in place or removed.
    int releaseDescriptor();
    // Removes the file unless it was put in place, then closes the descriptor if held.
    void remove();

private:
    std::string path_;
    std::string name_;    // the temporary name within the folder
    std::string target_;  // the target's name within the folder
    int folder_ = -1;     // the folder, for the calls relative to it
    int fd_ = -1;
    bool placed_ = false;
};

// Writes all of the bytes to fd, going on after interruptions; false with errno set.
bool writeAllBytes(int fd, const void* data, size_t size);

// Removes the temporary files that writers of target left when they were killed before
// they could remove them. A writer holds a lock on its temporary file while it lives, so
// a file no process holds is stale whatever its age, and one being written now is never
// touched.
void removeStaleTemporaries(const std::string& target);
// The same for every target in folder whose name belongsHere accepts (a name cut to fit a
// temporary name's limit is passed cut).
void removeStaleTemporariesIn(const std::string& folder, bool (*belongsHere)(const std::string& targetName));

// The ending a temporary name keeps of path, for programs that pick a format by it: the
// name's last point and the 1 to 16 letters and digits after it, a letter among them, unless
// the point begins the name; "" when the name has no such ending.
const char* fileEnding(const std::string& path);

// The folder part of a path ("." for a bare name, "/" for a file in the root), and the name.
std::string folderOf(const std::string& path);
std::string nameOf(const std::string& path);
// Makes a rename or removal in the folder durable; a folder that cannot be synced is no
// error (some file systems refuse it).
void syncFolder(const std::string& folder);
