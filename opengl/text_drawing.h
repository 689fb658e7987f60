// Bitmap-font text in normalised screen coordinates ((0, 0) top left, (1, 1) bottom right):
// one quad per byte from a 16 × 16 grid of glyph cells, fixed spacing, line feeds.
#pragma once

#include "opengl/gl_entry_points.h"

// Emits the quads with the font texture and blending the caller has applied; sets the
// model-view matrix to identity and leaves the projection (the current matrix mode) as
// the 0–1 orthographic one. Textures, blending and the current colour stay as they are.
void drawTextQuads(const GLEntryPoints& gl, const char* text, float x, float y, float charWidth, float charHeight);
