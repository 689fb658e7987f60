// The libjpeg error manager of our JPEG reader and writer: errors jump back to the caller's
// setjmp instead of ending the process, messages are silent, and the warning for data that
// ends early counts as an error (a file cut short mid-scan is not a picture). Internal.
#pragma once

#include <csetjmp>
#include <cstdio>

#include <jpeglib.h>

struct JpegErrorManager {
    jpeg_error_mgr base;
    jmp_buf jump;
};

// Installs the handlers on manager and returns the pointer for the `err` field.
jpeg_error_mgr* installJpegErrorManager(JpegErrorManager& manager);
