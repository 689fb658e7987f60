// Small helpers for the tests: a scratch folder removed at the end of a test, whole-file
// reads and writes (the fixture library's), texts counted and split, a guard that sets an
// environment variable for one scope, the program's settings in a scratch folder, and a run
// under a file-size limit that stands in for a full disk.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "testing/whole_file.h"

namespace testsupport {

// A fresh folder under $TMPDIR (or /tmp); removed with its contents on destruction.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    const std::string& path() const { return path_; }
    std::string file(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

using fixtures::readFile;
using fixtures::readText;
using fixtures::writeFile;
bool fileExists(const std::string& path);
// The names in a folder, sorted, without "." and "..".
std::vector<std::string> folderEntries(const std::string& folder);
// How many times `part` stands in `text`, overlapping ones counted.
int occurrences(const std::string& text, const std::string& part);
// The rest of the first line of text that starts with start (a report's field, "Size:");
// empty when no line does.
std::string lineAfter(const std::string& text, const std::string& start);
// The pieces of text between the separators, the one after the last too: a text that ends
// with a separator ends with an empty piece.
std::vector<std::string> splitLines(const std::string& text, const std::string& separator = "\n");

// Runs body in a child process whose files may not grow past `bytes` (RLIMIT_FSIZE, with
// SIGXFSZ ignored, so that a write past the limit fails as on a full disk). Returns 1 when
// body returned true, 0 when it returned false, -1 when the child did not end normally.
int runWithFileSizeLimit(long long bytes, const std::function<bool()>& body);

// Runs body in a child process (for what changes the process for good: signal handlers, a
// stop request, standard output, limits) and gives its exit status, body's result; -1 when
// the child did not end normally.
int runInChildProcess(const std::function<int()>& body);

// Sets (or, with a null value, unsets) an environment variable until the end of the scope.
class EnvGuard {
public:
    EnvGuard(const char* name, const char* value);
    ~EnvGuard();
    EnvGuard(const EnvGuard&) = delete;
    EnvGuard& operator=(const EnvGuard&) = delete;

private:
    std::string name_;
    std::string old_;
    bool hadOld_;
};

// The program's settings in a scratch folder for one scope: XDG_CONFIG_HOME points at it, so
// the settings file the program reads and writes is file().
class ScratchSettings {
public:
    ScratchSettings() : config_("XDG_CONFIG_HOME", dir_.path().c_str()) {}
    const ScratchDir& dir() const { return dir_; }
    std::string file() const { return dir_.file("Quorl/settings.toml"); }
    // The whole settings file, its folder made first; false when it could not be written.
    bool write(const std::string& text) const;

private:
    ScratchDir dir_;
    EnvGuard config_;
};

}  // namespace testsupport
