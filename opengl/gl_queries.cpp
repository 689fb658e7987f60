// The console's questions to the rendering context (see gl_queries.h).
#include "opengl/gl_queries.h"

#include "opengl/extensions.h"

namespace {

const char* contextString(const GLEntryPoints& gl, GLenum name)
{
    const GLubyte* text = gl.glGetString(name);
    // glGetString returns null on failure, such as without a current context; callers then get an
    // empty text.
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

void answerExtensions(const GLEntryPoints& gl, bool known, TextString& result)
{
    if (known) {
        // Answers from the loader's last run, without querying gl.
        result.assign(describeKnownExtensions().c_str());
        return;
    }
    result.assign(contextString(gl, GL_EXTENSIONS));
    // A trailing space also becomes a line break: "A B " gives "A\r\nB\r\n".
    result.replaceAll(" ", "\r\n");
}

void answerContextString(const GLEntryPoints& gl, GLenum name, TextString& result)
{
    result.assign(contextString(gl, name));
}
