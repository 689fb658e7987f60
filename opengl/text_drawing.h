// Bitmap-font text in normalised screen coordinates ((0, 0) top left, (1, 1) bottom right):
// one quad per byte from a 16 × 16 grid of glyph cells, fixed spacing, line feeds; and the
// one render state every text is drawn with, stated through the render device.
#pragma once

#include "opengl/gl_entry_points.h"

class RenderDevice;

// The text's render state, stated on the device and applied: the font texture on unit 0
// with colour and alpha both taken from it (COMBINE_REPLACE_TEXTURE), blended over the frame
// by its alpha (GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_FUNC_ADD); everything else at the
// defaults applyState leaves. The frame counter, the overlay and the credits all use it.
void applyTextState(RenderDevice& device, int fontTexture);

// A font texture for this text made in code from the UI library's built-in font (white, its
// coverage in alpha, mipmapped): for a program that brings no font of its own. The
// texture index, or −1 when it cannot be made.
int createBuiltinFont(RenderDevice& device);

// Emits the quads with the font texture and blending the caller has applied; sets the
// model-view matrix to identity and leaves the projection (the current matrix mode) as
// the 0–1 orthographic one. Textures, blending and the current colour stay as they are.
void drawTextQuads(const GLEntryPoints& gl, const char* text, float x, float y, float charWidth, float charHeight);
