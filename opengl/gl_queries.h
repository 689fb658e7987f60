// The answers of the console's questions to the rendering context: "extensions" (with
// "extensions known"), "vendor", "renderer" and "version". The application registers the
// commands (app/graphics_app.cpp).
#pragma once

#include "framework/text_string.h"
#include "opengl/gl_entry_points.h"

// The context's extension list one name to a line (CR LF between them), replacing result;
// known: instead every extension the loader knows with whether this context has it.
void answerExtensions(const GLEntryPoints& gl, bool known, TextString& result);
// The context's GL_VENDOR, GL_RENDERER or GL_VERSION string, replacing result (empty when
// the context gives none).
void answerContextString(const GLEntryPoints& gl, GLenum name, TextString& result);
