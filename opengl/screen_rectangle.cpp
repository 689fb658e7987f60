// The rectangle as four vertices of position and texture coordinate in one client array.
#include "opengl/screen_rectangle.h"

#include "opengl/opengl_render_device.h"

void drawScreenRectangle(OpenGLRenderDevice& device, const ScreenRectangle& r)
{
    const GLEntryPoints& gl = device.entryPoints();
    const float quad[4][4] = {
        {r.x0, r.y0, r.s0, r.t0}, {r.x1, r.y0, r.s1, r.t0}, {r.x1, r.y1, r.s1, r.t1}, {r.x0, r.y1, r.s0, r.t1}};
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glPushMatrix();
    gl.glLoadIdentity();
    // With a vertex buffer bound, GL would take the pointers below as offsets into it, not as
    // addresses in client memory.
    device.bindVertexBuffer(0);
    device.setClientArrays(CLIENT_ARRAY_VERTEX | CLIENT_ARRAY_TEXCOORD0);
    // Each vertex is four floats, so both arrays step 16 bytes, with texture coordinates starting
    // two floats in.
    gl.glVertexPointer(2, GL_FLOAT, sizeof quad[0], &quad[0][0]);
    device.setClientActiveUnit(0);
    gl.glTexCoordPointer(2, GL_FLOAT, sizeof quad[0], &quad[0][2]);
    gl.glDrawArrays(GL_QUADS, 0, 4);
    // Model-view is still the current mode, so its matrix is popped first; the mode is left at
    // model-view.
    gl.glPopMatrix();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glPopMatrix();
    gl.glMatrixMode(GL_MODELVIEW);
}
