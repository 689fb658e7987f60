// The alpha copy: glCopyTexSubImage2D into a nearest-filtered texture, and a rectangle in
// normalised device coordinates whose texture coordinates hit each saved texel at its pixel.
#include "scene/saved_alpha.h"

#include "opengl/opengl_render_device.h"
#include "opengl/screen_rectangle.h"

// No texture is made here; the first successful save creates it, and restore does nothing until
// then.
SavedAlpha::SavedAlpha(OpenGLRenderDevice& device) : device_(device) {}

SavedAlpha::~SavedAlpha()
{
    if (texture_ >= 0)
        device_.deleteTexture(texture_);
}

bool SavedAlpha::save(const ScreenRect& rect, int x, int y, int width, int height, bool floatAlpha)
{
    if (width <= 0 || height <= 0)
        return false;
    // The texture is reused while size and precision stay the same; any change deletes the old one
    // first.
    if (texture_ < 0 || width != width_ || height != height_ || floatAlpha != floatAlpha_) {
        if (texture_ >= 0)
            device_.deleteTexture(texture_);
        texture_ = device_.createCopyTexture(width, height, floatAlpha);
        // The handle stays negative after a failure, so restore does nothing and the next save
        // tries again.
        if (texture_ < 0)
            return false;
        width_ = width;
        height_ = height;
        floatAlpha_ = floatAlpha;
    }
    // The copy writes to the texture bound on the active unit, so binding and selecting unit 0
    // must come first.
    device_.pendingTexture[0] = texture_;
    device_.applyState();
    device_.setActiveUnit(0);
    // The source adds the viewport corner, the target does not: rect corner (10, 20) in a viewport
    // at (100, 50) reads pixel (110, 70) into texel (10, 20).
    device_.entryPoints().glCopyTexSubImage2D(GL_TEXTURE_2D, 0, rect.x, rect.y, x + rect.x, y + rect.y, rect.width,
                                              rect.height);
    return true;
}

void SavedAlpha::restore(const ScreenRect& rect)
{
    if (texture_ < 0)
        return;
    device_.pendingTexture[0] = texture_;
    device_.pendingColorCombine[0] = COMBINE_REPLACE_TEXTURE;
    device_.pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device_.applyState();
    const int depthTest = device_.currentDepthTest, culling = device_.currentFaceCulling;
    device_.setDepthTest(false);
    device_.setFaceCulling(false);

    const float x0 = static_cast<float>(rect.x), y0 = static_cast<float>(rect.y);
    const float x1 = x0 + static_cast<float>(rect.width), y1 = y0 + static_cast<float>(rect.height);
    const float w = static_cast<float>(width_), h = static_cast<float>(height_);
    // In an 800-wide texture, x = 200 becomes −0.5 on screen and 0.25 in the texture, so the
    // viewport must still have the saved size.
    drawScreenRectangle(
        device_, {2 * x0 / w - 1, 2 * y0 / h - 1, 2 * x1 / w - 1, 2 * y1 / h - 1, x0 / w, y0 / h, x1 / w, y1 / h});

    if (depthTest != STATE_UNKNOWN)
        device_.setDepthTest(depthTest != 0);
    if (culling != STATE_UNKNOWN)
        device_.setFaceCulling(culling != 0);
}
