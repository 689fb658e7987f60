// Pending OpenGL errors as one line of text for the debug overlay.
#pragma once

#include "framework/text_string.h"
#include "opengl/gl_entry_points.h"

// "GL_INVALID_ENUM" … "GL_OUT_OF_MEMORY" for the six classic errors, null for any other.
const char* glErrorName(unsigned error);

// Every pending error, in the order the driver reports them, separated by commas; unknown
// values read "Unknown error: 0x…". Collecting clears them. Empty when none is pending.
TextString collectGLErrors(const GLEntryPoints& gl);
