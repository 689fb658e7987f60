// Exported frame names and the tidying of an export folder (see frame_files.h); POSIX
// opendir and unlinkat.
#include "batch/frame_files.h"

#include <cstdio>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "framework/temporary_file.h"

namespace {

// Turns frame numbers into file names and back, and clears numbered frames or leftover temporaries
// out of a folder. A name counts as an exported frame only if formatting its parsed number gives
// the same name again, so frameName alone defines the pattern. Both removals rest on that test;
// the one for temporaries accepts the music's name as well.
const char* const MUSIC_NAME = "music.wav";

std::string frameName(long index)
{
    char name[32];
    std::snprintf(name, sizeof name, "frame_%05ld.png", index);
    return name;
}

bool belongsToAnExport(const std::string& name)
{
    long index;
    return name == MUSIC_NAME || isExportedFrameName(name, &index);
}

}  // namespace

std::string exportedFramePath(const std::string& folder, long index) { return folder + "/" + frameName(index); }

bool isExportedFrameName(const std::string& name, long* index)
{
    const size_t prefix = 6;  // "frame_"
    // At most 18 digits pass, so strtol cannot overflow a 64-bit long. frame_000012.png gets
    // through here but is refused below, since 12 is written frame_00012.png.
    if (name.size() < prefix + 5 + 4 || name.compare(0, prefix, "frame_") != 0 ||
        name.compare(name.size() - 4, 4, ".png") != 0 || name.size() > prefix + 18 + 4)
        return false;
    char* end = nullptr;
    const long value = std::strtol(name.c_str() + prefix, &end, 10);
    // Exactly the name this program writes for that number: no sign, no other zeros.
    if (value < 0 || name[prefix] == '-' || name[prefix] == '+' || frameName(value) != name)
        return false;
    *index = value;
    return true;
}

void removeStaleExportTemporaries(const std::string& folder) { removeStaleTemporariesIn(folder, belongsToAnExport); }

RemovedFrames removeFramesFrom(const std::string& folder, long from)
{
    RemovedFrames removed;
    DIR* entries = opendir(folder.c_str());
    if (!entries)
        return removed;
    const int fd = dirfd(entries);
    while (const dirent* entry = readdir(entries)) {
        long index;
        struct stat info;
        // The name test must come first, as it sets index only on a match. Without
        // AT_SYMLINK_NOFOLLOW a link to a regular file would count as one.
        if (!isExportedFrameName(entry->d_name, &index) || index < from ||
            fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0 || !S_ISREG(info.st_mode) ||
            unlinkat(fd, entry->d_name, 0) != 0)
            continue;
        ++removed.count;
        // readdir promises no order, so both ends are tracked: 120, 118, 125 give 118 and 125.
        removed.first = removed.first < 0 || index < removed.first ? index : removed.first;
        removed.last = index > removed.last ? index : removed.last;
    }
    closedir(entries);
    if (removed.count > 0)
        syncFolder(folder);
    return removed;
}
