// Small helpers for the tests: a scratch folder removed at the end of a test, whole-file
// reads and writes (the fixture library's), and a guard that sets an environment variable
// for one scope.
#pragma once

#include <cstdint>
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

}  // namespace testsupport
