// SavedAlpha: a copy of destination alpha, kept in a texture of the viewport's size, so that the
// fog passes can put the scene distance back into alpha with one textured rectangle instead of
// drawing the scene again.
#pragma once

#include "scene/view_frustum.h"

class OpenGLRenderDevice;

class SavedAlpha {
public:
    explicit SavedAlpha(OpenGLRenderDevice& device);
    ~SavedAlpha();
    SavedAlpha(const SavedAlpha&) = delete;
    SavedAlpha& operator=(const SavedAlpha&) = delete;

    // Copies the pixels of rect (counted from the viewport's corner) from the frame buffer of
    // a width × height viewport at (x, y); the texture is made, or made again, for that size
    // and precision (floatAlpha: a float colour target's alpha, kept as half floats). False
    // when it cannot be made.
    bool save(const ScreenRect& rect, int x, int y, int width, int height, bool floatAlpha = false);
    // Writes what was saved back over rect (inside the saved pixels), with the depth test
    // and culling off for the rectangle and as they were afterwards; the colour mask is the
    // caller's (alpha alone).
    void restore(const ScreenRect& rect);

private:
    OpenGLRenderDevice& device_;
    int texture_ = -1;
    int width_ = 0;
    int height_ = 0;
    bool floatAlpha_ = false;
};
