// The OpenGL state every new context starts from.
#pragma once

#include "opengl/gl_entry_points.h"

// Unpacked rows without padding, clockwise front faces, the R and Q generation planes for
// object- and eye-linear generation (S and T keep their defaults, so generated coordinates
// are x, y, z, w), and multisampling on when the frame buffer has samples.
void setInitialGLState(const GLEntryPoints& gl, bool multisample);
