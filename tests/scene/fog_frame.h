// The start of a frame as the demo begins one before the fog passes, for the fog tests:
// everything writable and cleared to black, the depth test with LEQUAL, back faces culled,
// the show's projection and a view looking along +z from the camera. Returns the view.
#pragma once

#include <GL/gl.h>

#include "framework/vector_math.h"
#include "opengl/opengl_render_device.h"
#include "scene/view_frustum.h"

inline Matrix4 beginFogFrame(OpenGLRenderDevice& device, const Vector3& camera)
{
    device.setDepthMask(true);
    device.setColorMask(true, true, true, true);
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    device.setDepthFunc(GL_LEQUAL);
    device.setDepthTest(true);
    device.setFaceCulling(true);
    device.setCullFace(GL_BACK);
    glMatrixMode(GL_PROJECTION);
    glLoadMatrixf(showProjection().m);
    Matrix4 view = Matrix4::rotation(0, 0, 0);
    view.postTranslate(-camera);
    glMatrixMode(GL_MODELVIEW);
    glLoadMatrixf(view.m);
    return view;
}
