// Helpers shared by the fuzz targets: a private scratch folder on a memory file system,
// inputs written there as files for the readers that take a path (the fixture library's
// whole-file writer), and a check that stops the run with a message when a property of a
// reader does not hold.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "testing/whole_file.h"

namespace fuzzsupport {

// The scratch folder of this process, made on first use under /dev/shm (or $TMPDIR, /tmp)
// as fogdemo-fuzz-<pid>-XXXXXX and removed with its contents at exit (a crash leaves it).
const std::string& scratchDir();
// scratchDir() + "/" + name.
std::string scratchFile(const char* name);
// Removes everything inside the scratch folder, so each input starts from nothing.
void clearScratch();
// Writes the bytes as a whole file; false when it cannot.
using fixtures::writeFile;

// A failed property: prints what did not hold and aborts, which the fuzzer reports.
[[noreturn]] void fail(const char* file, int line, const char* what);

}  // namespace fuzzsupport

#define FUZZ_CHECK(condition)                                                                                          \
    do {                                                                                                               \
        if (!(condition))                                                                                              \
            ::fuzzsupport::fail(__FILE__, __LINE__, #condition);                                                       \
    } while (0)
