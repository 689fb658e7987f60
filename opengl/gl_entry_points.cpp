// The real entry-point table: OpenGL 1.1 straight from the system library, extensions from
// the loader's pointers, framebuffer objects looked up by their core or extension names.
#include "opengl/gl_entry_points.h"

#include "opengl/extensions.h"
#include "platform/gl_context.h"

namespace {

template <typename F>
void lookUp(F* slot, const char* coreName, const char* extName, bool useCore, bool useExt)
{
    void* address = nullptr;
    if (useCore)
        address = platform::getGLProcAddress(coreName);
    else if (useExt)
        address = platform::getGLProcAddress(extName);
    *slot = reinterpret_cast<F>(address);
}

}  // namespace

GLEntryPoints coreGLEntryPoints()
{
    GLEntryPoints gl = {};
    gl.glEnable = &::glEnable;
    gl.glDisable = &::glDisable;
    gl.glBindTexture = &::glBindTexture;
    gl.glGenTextures = &::glGenTextures;
    gl.glDeleteTextures = &::glDeleteTextures;
    gl.glTexParameteri = &::glTexParameteri;
    gl.glTexParameterf = &::glTexParameterf;
    gl.glTexImage2D = &::glTexImage2D;
    gl.glTexEnvi = &::glTexEnvi;
    gl.glTexGeni = &::glTexGeni;
    gl.glTexGenfv = &::glTexGenfv;
    gl.glBlendFunc = &::glBlendFunc;
    gl.glGetIntegerv = &::glGetIntegerv;
    gl.glGetFloatv = &::glGetFloatv;
    gl.glGetString = &::glGetString;
    gl.glGetError = &::glGetError;
    gl.glDeleteLists = &::glDeleteLists;
    gl.glCallList = &::glCallList;
    gl.glColorMask = &::glColorMask;
    gl.glColor4f = &::glColor4f;
    gl.glDisableClientState = &::glDisableClientState;
    gl.glViewport = &::glViewport;
    gl.glReadPixels = &::glReadPixels;
    gl.glPixelStorei = &::glPixelStorei;
    gl.glFrontFace = &::glFrontFace;
    gl.glMatrixMode = &::glMatrixMode;
    gl.glLoadIdentity = &::glLoadIdentity;
    gl.glOrtho = &::glOrtho;
    gl.glBegin = &::glBegin;
    gl.glEnd = &::glEnd;
    gl.glTexCoord2f = &::glTexCoord2f;
    gl.glVertex2f = &::glVertex2f;
    gl.glDepthMask = &::glDepthMask;
    gl.glDepthFunc = &::glDepthFunc;
    gl.glCullFace = &::glCullFace;
    gl.glScissor = &::glScissor;
    gl.glClear = &::glClear;
    gl.glLoadMatrixf = &::glLoadMatrixf;
    gl.glPushMatrix = &::glPushMatrix;
    gl.glPopMatrix = &::glPopMatrix;
    gl.glColor3f = &::glColor3f;
    gl.glColor4fv = &::glColor4fv;
    gl.glTexCoord3f = &::glTexCoord3f;
    gl.glTexCoord3fv = &::glTexCoord3fv;
    gl.glVertex3f = &::glVertex3f;
    gl.glEnableClientState = &::glEnableClientState;
    gl.glVertexPointer = &::glVertexPointer;
    gl.glColorPointer = &::glColorPointer;
    gl.glTexCoordPointer = &::glTexCoordPointer;
    gl.glDrawArrays = &::glDrawArrays;
    gl.glDrawElements = &::glDrawElements;
    gl.glCopyTexSubImage2D = &::glCopyTexSubImage2D;
    gl.glFinish = &::glFinish;
    gl.setSwapInterval = &platform::setGLSwapInterval;
    gl.makeContextCurrent = &platform::makeGLContextCurrent;
    return gl;
}

GLEntryPoints loadGLEntryPoints()
{
    GLEntryPoints gl = coreGLEntryPoints();
    gl.glActiveTextureARB = ext::glActiveTextureARB;
    gl.glClientActiveTextureARB = ext::glClientActiveTextureARB;
    gl.glBlendEquationEXT = ext::glBlendEquationEXT;
    gl.glTexImage3DEXT = ext::glTexImage3DEXT;
    gl.glCompressedTexImage2DARB = ext::glCompressedTexImage2DARB;
    gl.glGenProgramsARB = ext::glGenProgramsARB;
    gl.glBindProgramARB = ext::glBindProgramARB;
    gl.glDeleteProgramsARB = ext::glDeleteProgramsARB;
    gl.glProgramStringARB = ext::glProgramStringARB;
    gl.glGenFragmentShadersATI = ext::glGenFragmentShadersATI;
    gl.glBindFragmentShaderATI = ext::glBindFragmentShaderATI;
    gl.glDeleteFragmentShaderATI = ext::glDeleteFragmentShaderATI;
    gl.glMultiTexCoord2fARB = ext::glMultiTexCoord2fARB;
    gl.glMultiTexCoord3fvARB = ext::glMultiTexCoord3fvARB;
    gl.glGenBuffersARB = ext::glGenBuffersARB;
    gl.glDeleteBuffersARB = ext::glDeleteBuffersARB;
    gl.glBindBufferARB = ext::glBindBufferARB;
    gl.glBufferDataARB = ext::glBufferDataARB;
    gl.glBufferSubDataARB = ext::glBufferSubDataARB;
    gl.glGetBufferParameterivARB = ext::glGetBufferParameterivARB;
    const bool multiDrawCore = ext::glMajorVersion > 1 || (ext::glMajorVersion == 1 && ext::glMinorVersion >= 4);
    lookUp(&gl.glMultiDrawElements, "glMultiDrawElements", "", multiDrawCore, false);

    // Core names from OpenGL 3.0 (or GL_ARB_framebuffer_object, which defines the same
    // names); the EXT names otherwise. The signatures are the same.
    const bool core = ext::glMajorVersion >= 3 || ext::has_GL_ARB_framebuffer_object;
    const bool extension = ext::has_GL_EXT_framebuffer_object;
    lookUp(&gl.glGenFramebuffers, "glGenFramebuffers", "glGenFramebuffersEXT", core, extension);
    lookUp(&gl.glDeleteFramebuffers, "glDeleteFramebuffers", "glDeleteFramebuffersEXT", core, extension);
    lookUp(&gl.glBindFramebuffer, "glBindFramebuffer", "glBindFramebufferEXT", core, extension);
    lookUp(&gl.glFramebufferTexture2D, "glFramebufferTexture2D", "glFramebufferTexture2DEXT", core, extension);
    lookUp(&gl.glCheckFramebufferStatus, "glCheckFramebufferStatus", "glCheckFramebufferStatusEXT", core, extension);
    lookUp(&gl.glGenRenderbuffers, "glGenRenderbuffers", "glGenRenderbuffersEXT", core, extension);
    lookUp(&gl.glDeleteRenderbuffers, "glDeleteRenderbuffers", "glDeleteRenderbuffersEXT", core, extension);
    lookUp(&gl.glBindRenderbuffer, "glBindRenderbuffer", "glBindRenderbufferEXT", core, extension);
    lookUp(&gl.glRenderbufferStorage, "glRenderbufferStorage", "glRenderbufferStorageEXT", core, extension);
    lookUp(&gl.glFramebufferRenderbuffer, "glFramebufferRenderbuffer", "glFramebufferRenderbufferEXT", core, extension);
    lookUp(&gl.glGenerateMipmap, "glGenerateMipmap", "glGenerateMipmapEXT", core, extension);
    lookUp(&gl.glBlitFramebuffer, "glBlitFramebuffer", "", core, false);
    lookUp(&gl.glRenderbufferStorageMultisample, "glRenderbufferStorageMultisample", "", core, false);
    return gl;
}
