// drawTextQuads: the glyph of byte c sits in cell column c mod 16 and row c div 16 of the
// font texture, row 0 at t = 0; each character advances by one character width. The text's
// render state goes through the render device's pending state.
#include "opengl/text_drawing.h"

#include <new>
#include <vector>

#include "image/image_data.h"
#include "opengl/render_device.h"
#include "platform/builtin_font.h"

namespace {

constexpr float CELL = 1.0f / 16.0f;

}  // namespace

void applyTextState(RenderDevice& device, int fontTexture)
{
    device.pendingTexture[0] = fontTexture;
    device.pendingColorCombine[0] = COMBINE_REPLACE_TEXTURE;
    device.pendingAlphaCombine[0] = COMBINE_REPLACE_TEXTURE;
    device.requestBlend(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD);
    device.applyState();
    // Text lies over whatever the frame drew: a depth buffer left from the scene (or, after a
    // multisampled scene's resolve, one nothing cleared) must not hide it.
    device.setDepthTest(false);
}

int createBuiltinFont(RenderDevice& device)
{
    std::vector<uint8_t> alpha;
    if (!platform::renderBuiltinFont(alpha))
        return -1;
    uint8_t* rgba = new (std::nothrow) uint8_t[alpha.size() * 4];
    ImageData* image = new (std::nothrow) ImageData;
    if (!rgba || !image) {
        delete[] rgba;
        delete image;
        return -1;
    }
    for (size_t i = 0; i < alpha.size(); ++i) {
        rgba[4 * i] = rgba[4 * i + 1] = rgba[4 * i + 2] = 255;
        rgba[4 * i + 3] = alpha[i];
    }
    const int side = 16 * platform::BUILTIN_FONT_CELL;
    image->setPixels(rgba, side, side, PIXEL_RGBA8, true, false);
    image->buildMipChain();  // text is drawn smaller than the cells
    return device.createTexture(image, TEXTURE_ISOTROPIC | TEXTURE_CLAMP_S | TEXTURE_CLAMP_T);
}

void drawTextQuads(const GLEntryPoints& gl, const char* text, float x, float y, float charWidth, float charHeight)
{
    gl.glMatrixMode(GL_MODELVIEW);
    gl.glLoadIdentity();
    gl.glMatrixMode(GL_PROJECTION);
    gl.glLoadIdentity();
    gl.glOrtho(0.0, 1.0, 1.0, 0.0, -1.0, 100.0);
    const float lineStart = x;
    gl.glBegin(GL_QUADS);
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text ? text : ""); *p; ++p) {
        const unsigned c = *p;
        if (c == '\n') {
            y += charHeight;
            x = lineStart;
            continue;
        }
        const float s = static_cast<float>(c % 16) * CELL;
        const float t = static_cast<float>(c / 16) * CELL;
        gl.glTexCoord2f(s, t);
        gl.glVertex2f(x, y);
        gl.glTexCoord2f(s + CELL, t);
        gl.glVertex2f(x + charWidth, y);
        gl.glTexCoord2f(s + CELL, t + CELL);
        gl.glVertex2f(x + charWidth, y + charHeight);
        gl.glTexCoord2f(s, t + CELL);
        gl.glVertex2f(x, y + charHeight);
        x += charWidth;
    }
    gl.glEnd();
}
