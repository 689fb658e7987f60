// drawScreenRectangle: one textured rectangle straight in normalised device coordinates, for
// the passes that copy a picture over the viewport (the saved fog alpha put back, the scene's
// framebuffer object shown in the window). Drawn from client memory with identity matrices;
// the caller's matrices are kept, and what it shows is the state the caller applied.
#pragma once

class OpenGLRenderDevice;

struct ScreenRectangle {
    float x0, y0, x1, y1;  // normalised device coordinates, −1 … 1
    float s0, t0, s1, t1;  // the texture coordinates at those corners, on unit 0
};

void drawScreenRectangle(OpenGLRenderDevice& device, const ScreenRectangle& rectangle);
