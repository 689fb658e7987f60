// The console's questions to the rendering context: "extensions", "vendor", "renderer" and
// "version", in any case.
#pragma once

#include "framework/text_string.h"
#include "opengl/gl_entry_points.h"

// For one of the four commands (the first name token of the line) the answer replaces
// result and the result is true; any other line gives false and leaves result alone. The
// extension list comes one name to a line (CR LF between them); "extensions known" lists
// instead every extension the loader knows with whether this context has it.
bool answerGLQuery(const GLEntryPoints& gl, const char* commandLine, TextString& result);
