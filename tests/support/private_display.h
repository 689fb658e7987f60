// A virtual display of the test process's own: tests that depend on the keyboard focus of
// their window run on an Xvfb server nobody else draws on. On a shared display without a
// window manager the focus follows the pointer, so a window another test opens under it takes
// the focus (and its key-ups) away in the middle of a scripted sequence.
#pragma once

#include <string>

#include <sys/types.h>

namespace testsupport {

class PrivateDisplay {
public:
    // Starts Xvfb (1024 x 768 x 24, no TCP) and points DISPLAY at it; when Xvfb is not
    // installed or does not start, DISPLAY stays as it was and started() is false.
    PrivateDisplay();
    ~PrivateDisplay();
    PrivateDisplay(const PrivateDisplay&) = delete;
    PrivateDisplay& operator=(const PrivateDisplay&) = delete;

    bool started() const { return pid_ > 0; }

private:
    pid_t pid_ = -1;
    std::string oldDisplay_;
    bool hadDisplay_ = false;
};

}  // namespace testsupport
