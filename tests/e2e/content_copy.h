// The program's folder and ../Textures beside it, made of links to the generated content, for
// runs with --data; files can be left out or replaced.
#pragma once

#include <string>

#include "tests/support/test_support.h"

class ContentCopy {
public:
    ContentCopy();
    std::string bin() const { return dir_.file("bin"); }
    // relative: to the copy's top folder ("bin/Path.pth", "Textures/lava.dds").
    void remove(const std::string& relative);
    // The file (or link) at relative replaced by one of its own holding bytes; false when it
    // could not be written.
    bool replace(const std::string& relative, const std::string& bytes);

private:
    testsupport::ScratchDir dir_;
};
