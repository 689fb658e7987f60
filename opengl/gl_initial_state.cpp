// setInitialGLState: the fixed start state of a context.
#include "opengl/gl_initial_state.h"

// Sets state that lasts for the context's life, which must be current.
void setInitialGLState(const GLEntryPoints& gl, bool multisample)
{
    static const GLfloat R_PLANE[4] = {0.0f, 0.0f, 1.0f, 0.0f};
    static const GLfloat Q_PLANE[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    gl.glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    gl.glFrontFace(GL_CW);
    gl.glTexGenfv(GL_R, GL_OBJECT_PLANE, R_PLANE);
    gl.glTexGenfv(GL_Q, GL_OBJECT_PLANE, Q_PLANE);
    // GL transforms eye planes by the inverse of the modelview matrix current now, so these values
    // need an identity matrix.
    gl.glTexGenfv(GL_R, GL_EYE_PLANE, R_PLANE);
    gl.glTexGenfv(GL_Q, GL_EYE_PLANE, Q_PLANE);
    if (multisample)
        gl.glEnable(GL_MULTISAMPLE_ARB);
}
