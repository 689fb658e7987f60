// answerGLQuery: the first token is read as a name and compared without regard to case.
#include "opengl/gl_queries.h"

#include <strings.h>

#include "framework/text_tokenizer.h"
#include "opengl/extensions.h"

namespace {

// Answers a console line by its first word, from the driver's strings or the extension loader's
// record. contextString() turns a null from the driver into empty text, so answers can be assigned
// without a test.
const char* contextString(const GLEntryPoints& gl, GLenum name)
{
    const GLubyte* text = gl.glGetString(name);
    return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

bool answerGLQuery(const GLEntryPoints& gl, const char* commandLine, TextString& result)
{
    TextTokenizer tokens;
    tokens.setText(commandLine ? commandLine : "");
    char word[32];
    if (!tokens.nextToken(word, sizeof word, IsNameChar))
        return false;
    if (!strcasecmp(word, "extensions")) {
        char detail[16];
        // Another second word is ignored: "extensions foo" lists the context's own extensions.
        if (tokens.nextToken(detail, sizeof detail, IsNameChar) && !strcasecmp(detail, "known")) {
            result.assign(describeKnownExtensions().c_str());
            return true;
        }
        result.assign(contextString(gl, GL_EXTENSIONS));
        // Each space becomes a line break, so a trailing space in the driver's string leaves a
        // break at the end.
        result.replaceAll(" ", "\r\n");
        return true;
    }
    static const struct {
        const char* command;
        GLenum name;
    } QUERIES[] = {{"vendor", GL_VENDOR}, {"renderer", GL_RENDERER}, {"version", GL_VERSION}};
    for (const auto& query : QUERIES) {
        if (!strcasecmp(word, query.command)) {
            result.assign(contextString(gl, query.name));
            return true;
        }
    }
    return false;
}
