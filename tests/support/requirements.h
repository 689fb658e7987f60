// What some tests need of the build and the machine, and the skip where it is missing: the
// demo's content as the generator staged it, and a display to open windows on.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_support.h"

namespace testsupport {

// The staged program's data folder (the level, the sky, the camera path, the music); the
// textures lie in ../Textures beside it.
inline std::string stagedBin() { return std::string(FOGDEMO_STAGE_DIR) + "/bin"; }
// True once the content generator has staged the demo's files.
inline bool haveStagedContent() { return fileExists(stagedBin() + "/ZivoVeve.t3d"); }
inline bool haveDisplay() { return std::getenv("DISPLAY") != nullptr; }

}  // namespace testsupport

#define REQUIRE_STAGED_CONTENT()                                                                                       \
    do {                                                                                                               \
        if (!testsupport::haveStagedContent())                                                                         \
            GTEST_SKIP() << "needs the generated content";                                                             \
    } while (0)

#define REQUIRE_DISPLAY()                                                                                              \
    do {                                                                                                               \
        if (!testsupport::haveDisplay())                                                                               \
            GTEST_SKIP() << "needs a display (run under xvfb-run)";                                                    \
    } while (0)
