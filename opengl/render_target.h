// RenderTarget: an off-screen image that can be drawn into and then sampled as a texture —
// a 2D texture or, one face at a time, a cube map. It belongs to a render-target record of
// the RenderDevice's texture table; the device binds it for texturing and destroys it.
#pragma once

#include <cstdint>

// Format codes of create(): one value for all four channels.
enum RenderTargetFormat {
    RENDER_TARGET_RGBA8 = 0,    // 8-bit integer
    RENDER_TARGET_RGBA16 = 1,   // 1–3: 16-bit integer
    RENDER_TARGET_RGBA16F = 4,  // 4–6: 16-bit float
    RENDER_TARGET_RGBA32F = 7,  // 7–9: 32-bit float
};

class RenderTarget {
public:
    virtual ~RenderTarget() = default;

    // The unit has just bound the target's texture for sampling; false on failure.
    virtual bool bindAsTexture() = 0;
    // The unit is moving away from the texture.
    virtual bool releaseTexture() = 0;
    // Makes the image (width × height, format code 0–9, optional mipmaps, 2D or cube map)
    // with a 24-bit depth buffer; false when the format or the size cannot be had.
    virtual bool create(int width, int height, bool mipmaps, bool cubeMap, int format) = 0;
    virtual bool destroy() = 0;
    // Directs drawing into the target (with a viewport of its size).
    virtual bool makeCurrent() = 0;
    // Ends a piece of drawing; nothing is needed for it, so it only returns true.
    virtual bool finishDrawing() = 0;
    // Whether the image's contents were lost.
    virtual bool isLost() = 0;
    // Selects the cube-map face drawn into: 0–5 for +X, −X, +Y, −Y, +Z, −Z.
    virtual bool setCubeFace(int face) = 0;

    int32_t width = 0;
    int32_t height = 0;
    uint32_t texture = 0;  // the GL texture that holds the image
};
