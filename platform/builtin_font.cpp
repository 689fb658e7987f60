// The built-in font grid from Dear ImGui's embedded font (see builtin_font.h). Its atlas is
// built on its own, without a UI context, at twice the font's pixel size so that every texel
// of the pixel font stays sharp.
#include "platform/builtin_font.h"

#include <imgui.h>

namespace platform {

namespace {

const float FONT_PIXELS = 26.0f;  // ProggyClean's 13 pixels, doubled
const int GRID = 16;
const float WIDEN = 1.5f;

}  // namespace

bool renderBuiltinFont(std::vector<uint8_t>& alpha)
{
    alpha.clear();
    ImFontAtlas atlas;
    ImFontConfig config;
    config.SizePixels = FONT_PIXELS;
    config.OversampleH = 1;  // one atlas texel per glyph pixel, as copied below
    config.OversampleV = 1;
    config.PixelSnapH = true;
    ImFont* font = atlas.AddFontDefault(&config);
    unsigned char* pixels = nullptr;
    int atlasWidth = 0, atlasHeight = 0;
    atlas.GetTexDataAsAlpha8(&pixels, &atlasWidth, &atlasHeight);
    if (!font || !pixels || atlasWidth <= 0 || atlasHeight <= 0)
        return false;

    const int side = GRID * BUILTIN_FONT_CELL;
    alpha.assign(static_cast<size_t>(side) * side, 0);
    for (int c = 32; c < 127; ++c) {
        const ImFontGlyph* glyph = font->FindGlyphNoFallback(static_cast<ImWchar>(c));
        if (!glyph || !glyph->Visible)
            continue;
        // The glyph's box in the atlas, drawn half as wide again (a cell is square, the font's
        // advance about half its height) and centred in its cell, the font's line centred
        // down it.
        const int u0 = static_cast<int>(glyph->U0 * atlasWidth + 0.5f);
        const int v0 = static_cast<int>(glyph->V0 * atlasHeight + 0.5f);
        const int width = static_cast<int>((glyph->X1 - glyph->X0) * WIDEN + 0.5f);
        const int height = static_cast<int>(glyph->Y1 - glyph->Y0 + 0.5f);
        const int cellX = (c % GRID) * BUILTIN_FONT_CELL, cellY = (c / GRID) * BUILTIN_FONT_CELL;
        const int left = cellX +
                         static_cast<int>((BUILTIN_FONT_CELL - glyph->AdvanceX * WIDEN) / 2 + glyph->X0 * WIDEN);
        const int top = cellY + static_cast<int>((BUILTIN_FONT_CELL - font->FontSize) / 2 + glyph->Y0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int cx = left + x, cy = top + y;
                const int ax = u0 + static_cast<int>(x / WIDEN), ay = v0 + y;
                // A glyph larger than its cell loses its edge, never a neighbour's pixels.
                if (cx < cellX || cy < cellY || cx >= cellX + BUILTIN_FONT_CELL || cy >= cellY + BUILTIN_FONT_CELL ||
                    ax >= atlasWidth || ay >= atlasHeight)
                    continue;
                alpha[static_cast<size_t>(cy) * side + cx] = pixels[static_cast<size_t>(ay) * atlasWidth + ax];
            }
    }
    return true;
}

}  // namespace platform
