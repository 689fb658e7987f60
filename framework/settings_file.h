// The settings file on disk: where it lives, reading it whole with a size limit, moving a
// damaged file aside, and replacing it atomically (a temporary file beside it, flushed and
// synced, then renamed over it). POSIX file calls only; no knowledge of the file's format.
#pragma once

#include <cstddef>
#include <string>

// The folder of the program's own files within the user's XDG folders: the settings file and
// the console history. "Quorl" unless the program names its own, which it does before anything
// reads or stores a setting (a program of one's own then keeps the demo's settings apart from
// its own). False, with the name unchanged, for a name that is empty, "." or "..", holds a "/"
// or is longer than 255 bytes.
bool setSettingsFolderName(const char* name);
const char* settingsFolderName();

// $XDG_CONFIG_HOME/<folder>/settings.toml (an absolute XDG_CONFIG_HOME only), else
// $HOME/.config/<folder>/settings.toml (an absolute HOME only), with the folder of
// settingsFolderName(); empty when neither variable gives a location.
std::string settingsFilePath();

// A file in one of the user's XDG folders: $variable/relative for an absolute value of the
// variable, else $HOME/homeFolder/relative for an absolute HOME; empty when neither gives a
// location. A relative value is ignored, with one line on standard error.
std::string xdgFilePath(const char* variable, const char* homeFolder, const char* relative);

enum class SettingsFileRead { OK, MISSING, FAILED };

// Reads the whole file into contents. MISSING when it does not exist; FAILED (with a reason
// in error) when it is not a regular file, cannot be read or is larger than maxBytes.
SettingsFileRead readSettingsFile(const std::string& path, size_t maxBytes, std::string* contents, std::string* error);

// Renames the file to path + ".bad" (or ".bad.2", ".bad.3", … when that name is taken) so
// its text is kept. True when it was moved or did not exist; movedTo names the new file.
bool moveSettingsFileAside(const std::string& path, std::string* movedTo, std::string* error);

// Replaces the file with contents so that a crash or kill at any moment leaves either the
// old file or the new one: the folders are created if missing, the text goes to a temporary
// file in the same folder, is flushed and synced, and the temporary file is renamed over
// the old one. A symbolic link at path is kept and its target replaced.
bool replaceSettingsFile(const std::string& path, const std::string& contents, std::string* error);

// An exclusive lock that instances of the program take around reading, merging and
// replacing the settings file, so that two saves at once cannot lose either one's values:
// flock on the lock file path + ".lock" beside it (made if missing, never removed, never
// through a link). A lock another instance holds for longer than waitSeconds is not had.
class SettingsFileLock {
public:
    SettingsFileLock(const std::string& path, double waitSeconds);
    ~SettingsFileLock();
    SettingsFileLock(const SettingsFileLock&) = delete;
    SettingsFileLock& operator=(const SettingsFileLock&) = delete;

    bool held() const { return fd_ >= 0; }
    // Why the lock is not held, when it is not.
    const std::string& error() const { return error_; }

private:
    int fd_ = -1;
    std::string error_;
};
