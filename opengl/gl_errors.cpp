// The error names of the overlay and the loop that drains the driver's error flags.
#include "opengl/gl_errors.h"

namespace {

// Each error flag is reported once, so a driver has only a handful pending; the bound only
// guards against one that keeps reporting (a lost context may).
constexpr int MAX_ERRORS_PER_CALL = 64;

}  // namespace

const char* glErrorName(unsigned error)
{
    switch (error) {
    case GL_INVALID_ENUM: return "GL_INVALID_ENUM";
    case GL_INVALID_VALUE: return "GL_INVALID_VALUE";
    case GL_INVALID_OPERATION: return "GL_INVALID_OPERATION";
    case GL_STACK_OVERFLOW: return "GL_STACK_OVERFLOW";
    case GL_STACK_UNDERFLOW: return "GL_STACK_UNDERFLOW";
    case GL_OUT_OF_MEMORY: return "GL_OUT_OF_MEMORY";
    default: return nullptr;
    }
}

TextString collectGLErrors(const GLEntryPoints& gl)
{
    TextString result;
    bool first = true;
    GLenum error = gl.glGetError();
    for (int n = 0; error != GL_NO_ERROR && n < MAX_ERRORS_PER_CALL; ++n) {
        if (!first)
            result.append(",");
        first = false;
        if (const char* name = glErrorName(error))
            result.append(name);
        else
            result.appendFormat("Unknown error: 0x%X", static_cast<unsigned>(error));
        error = gl.glGetError();
    }
    return result;
}
