// GLEntryPoints: the one table of OpenGL (and platform) calls through which the render
// device, render targets, text drawing, error collection and screenshots reach the driver.
// The default table holds the real functions of the current context; tests install a
// table that records every call, so the exact call sequences can be checked without GL.
#pragma once

#include <GL/gl.h>
#include <GL/glext.h>

namespace platform {
class FrameWindow;
}

struct GLEntryPoints {
    // --- OpenGL 1.1 ---
    decltype(&::glEnable) glEnable;
    decltype(&::glDisable) glDisable;
    decltype(&::glBindTexture) glBindTexture;
    decltype(&::glGenTextures) glGenTextures;
    decltype(&::glDeleteTextures) glDeleteTextures;
    decltype(&::glTexParameteri) glTexParameteri;
    decltype(&::glTexParameterf) glTexParameterf;
    decltype(&::glTexImage2D) glTexImage2D;
    decltype(&::glTexEnvi) glTexEnvi;
    decltype(&::glTexGeni) glTexGeni;
    decltype(&::glTexGenfv) glTexGenfv;
    decltype(&::glBlendFunc) glBlendFunc;
    decltype(&::glGetIntegerv) glGetIntegerv;
    decltype(&::glGetFloatv) glGetFloatv;
    decltype(&::glGetString) glGetString;
    decltype(&::glGetError) glGetError;
    decltype(&::glDeleteLists) glDeleteLists;
    decltype(&::glCallList) glCallList;
    decltype(&::glColorMask) glColorMask;
    decltype(&::glColor4f) glColor4f;
    decltype(&::glDisableClientState) glDisableClientState;
    decltype(&::glViewport) glViewport;
    decltype(&::glReadPixels) glReadPixels;
    decltype(&::glPixelStorei) glPixelStorei;
    decltype(&::glFrontFace) glFrontFace;
    decltype(&::glMatrixMode) glMatrixMode;
    decltype(&::glLoadIdentity) glLoadIdentity;
    decltype(&::glOrtho) glOrtho;
    decltype(&::glBegin) glBegin;
    decltype(&::glEnd) glEnd;
    decltype(&::glTexCoord2f) glTexCoord2f;
    decltype(&::glVertex2f) glVertex2f;
    // the fixed-function state the scene's passes switch, and its drawing
    decltype(&::glDepthMask) glDepthMask;
    decltype(&::glDepthFunc) glDepthFunc;
    decltype(&::glCullFace) glCullFace;
    decltype(&::glScissor) glScissor;
    decltype(&::glClear) glClear;
    decltype(&::glLoadMatrixf) glLoadMatrixf;
    decltype(&::glPushMatrix) glPushMatrix;
    decltype(&::glPopMatrix) glPopMatrix;
    decltype(&::glColor3f) glColor3f;
    decltype(&::glColor4fv) glColor4fv;
    decltype(&::glTexCoord3f) glTexCoord3f;
    decltype(&::glTexCoord3fv) glTexCoord3fv;
    decltype(&::glVertex3f) glVertex3f;
    decltype(&::glEnableClientState) glEnableClientState;
    decltype(&::glVertexPointer) glVertexPointer;
    decltype(&::glColorPointer) glColorPointer;
    decltype(&::glTexCoordPointer) glTexCoordPointer;
    decltype(&::glDrawArrays) glDrawArrays;
    decltype(&::glDrawElements) glDrawElements;
    decltype(&::glCopyTexSubImage2D) glCopyTexSubImage2D;
    decltype(&::glFinish) glFinish;

    // --- extensions (null when absent) ---
    PFNGLACTIVETEXTUREARBPROC glActiveTextureARB;
    PFNGLCLIENTACTIVETEXTUREARBPROC glClientActiveTextureARB;
    PFNGLBLENDEQUATIONEXTPROC glBlendEquationEXT;
    PFNGLTEXIMAGE3DEXTPROC glTexImage3DEXT;
    PFNGLCOMPRESSEDTEXIMAGE2DARBPROC glCompressedTexImage2DARB;
    PFNGLGENPROGRAMSARBPROC glGenProgramsARB;
    PFNGLBINDPROGRAMARBPROC glBindProgramARB;
    PFNGLDELETEPROGRAMSARBPROC glDeleteProgramsARB;
    PFNGLPROGRAMSTRINGARBPROC glProgramStringARB;
    PFNGLGENFRAGMENTSHADERSATIPROC glGenFragmentShadersATI;
    PFNGLBINDFRAGMENTSHADERATIPROC glBindFragmentShaderATI;
    PFNGLDELETEFRAGMENTSHADERATIPROC glDeleteFragmentShaderATI;
    PFNGLMULTITEXCOORD2FARBPROC glMultiTexCoord2fARB;
    PFNGLMULTITEXCOORD3FVARBPROC glMultiTexCoord3fvARB;
    // GL_ARB_vertex_buffer_object
    PFNGLGENBUFFERSARBPROC glGenBuffersARB;
    PFNGLDELETEBUFFERSARBPROC glDeleteBuffersARB;
    PFNGLBINDBUFFERARBPROC glBindBufferARB;
    PFNGLBUFFERDATAARBPROC glBufferDataARB;
    PFNGLBUFFERSUBDATAARBPROC glBufferSubDataARB;
    PFNGLGETBUFFERPARAMETERIVARBPROC glGetBufferParameterivARB;
    // OpenGL 1.4: several index ranges in one call (null before 1.4)
    PFNGLMULTIDRAWELEMENTSPROC glMultiDrawElements;

    // --- framebuffer objects (OpenGL 3.0 or GL_EXT_framebuffer_object; null without) ---
    PFNGLGENFRAMEBUFFERSPROC glGenFramebuffers;
    PFNGLDELETEFRAMEBUFFERSPROC glDeleteFramebuffers;
    PFNGLBINDFRAMEBUFFERPROC glBindFramebuffer;
    PFNGLFRAMEBUFFERTEXTURE2DPROC glFramebufferTexture2D;
    PFNGLCHECKFRAMEBUFFERSTATUSPROC glCheckFramebufferStatus;
    PFNGLGENRENDERBUFFERSPROC glGenRenderbuffers;
    PFNGLDELETERENDERBUFFERSPROC glDeleteRenderbuffers;
    PFNGLBINDRENDERBUFFERPROC glBindRenderbuffer;
    PFNGLRENDERBUFFERSTORAGEPROC glRenderbufferStorage;
    PFNGLFRAMEBUFFERRENDERBUFFERPROC glFramebufferRenderbuffer;
    PFNGLGENERATEMIPMAPPROC glGenerateMipmap;
    // Blits and multisampled storage: OpenGL 3.0 or GL_ARB_framebuffer_object only (null
    // with the EXT framebuffer objects alone)
    PFNGLBLITFRAMEBUFFERPROC glBlitFramebuffer;
    PFNGLRENDERBUFFERSTORAGEMULTISAMPLEPROC glRenderbufferStorageMultisample;

    // --- the platform's part of a context ---
    bool (*setSwapInterval)(int interval);
    bool (*makeContextCurrent)(platform::FrameWindow& window);
};

// The table of the current context: OpenGL 1.1 from the system library, the extension
// entry points that loadExtensions() fetched, framebuffer objects by core or extension
// names, and the platform's swap and context calls.
GLEntryPoints loadGLEntryPoints();

// OpenGL 1.1 and the platform calls only; every extension entry is null. Safe to use
// before a context exists (the calls then do nothing).
GLEntryPoints coreGLEntryPoints();
