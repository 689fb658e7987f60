// Glyphs are rendered at a pixel size that fills a cell's height with the font's ascent
// and descent and, stretched a little, 80 % of its width with the monospaced advance, so
// the text reads well at the cell shapes the program draws (wider than tall for titles,
// a little narrower for the credits lines). One empty texel row and column frame every
// cell, so filtering never mixes neighbouring glyphs.
#include "tools/assetgen/font_builder.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "image/image_data.h"

const char* const FONT_FILE = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

namespace {

bool printable(int c) { return (c >= 32 && c < 127) || (c >= 160 && c <= 255); }

}  // namespace

std::vector<uint8_t> renderFontAtlas(const std::string& fontFile)
{
    FT_Library library;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "assetgen: font: FreeType does not start\n");
        return {};
    }
    FT_Face face;
    if (FT_New_Face(library, fontFile.c_str(), 0, &face) != 0) {
        std::fprintf(stderr, "assetgen: font: cannot read %s (package fonts-dejavu-core)\n", fontFile.c_str());
        FT_Done_FreeType(library);
        return {};
    }
    const int usable = FONT_CELL - 2;
    // Height: ascent + descent fill the usable cell height.
    double lineEm = double(face->ascender - face->descender) / face->units_per_EM;
    int pixelHeight = int(std::floor(usable / lineEm));
    // Width: the advance fills 80 % of the cell.
    FT_Set_Pixel_Sizes(face, 0, FT_UInt(pixelHeight));
    FT_Load_Char(face, 'M', FT_LOAD_DEFAULT);
    double advance = face->glyph->advance.x / 64.0;
    int pixelWidth = int(std::lround(pixelHeight * (0.8 * FONT_CELL) / advance));
    FT_Set_Pixel_Sizes(face, FT_UInt(pixelWidth), FT_UInt(pixelHeight));
    FT_Load_Char(face, 'M', FT_LOAD_DEFAULT);
    advance = face->glyph->advance.x / 64.0;
    int ascent = int(std::lround(face->size->metrics.ascender / 64.0));

    std::vector<uint8_t> atlas(size_t(FONT_TEXTURE_SIZE) * FONT_TEXTURE_SIZE * 4, 0);
    for (size_t i = 0; i < atlas.size(); i += 4)
        atlas[i] = atlas[i + 1] = atlas[i + 2] = 255;
    for (int c = 0; c < 256; ++c) {
        if (!printable(c) || c == 32 || c == 160)
            continue;  // spaces stay empty
        if (FT_Load_Char(face, FT_ULong(c), FT_LOAD_RENDER | FT_LOAD_TARGET_NORMAL) != 0)
            continue;
        const FT_Bitmap& bm = face->glyph->bitmap;
        int cellX = (c % 16) * FONT_CELL, cellY = (c / 16) * FONT_CELL;
        int originX = cellX + 1 + int(std::lround((usable - advance) / 2)) + face->glyph->bitmap_left;
        int originY = cellY + 1 + ascent - face->glyph->bitmap_top;
        for (unsigned row = 0; row < bm.rows; ++row) {
            for (unsigned col = 0; col < bm.width; ++col) {
                int x = originX + int(col), y = originY + int(row);
                // Keep every glyph inside its own cell's frame.
                if (x <= cellX || x >= cellX + FONT_CELL - 1 || y <= cellY || y >= cellY + FONT_CELL - 1)
                    continue;
                uint8_t a = bm.buffer[row * bm.pitch + col];
                uint8_t& dst = atlas[(size_t(y) * FONT_TEXTURE_SIZE + x) * 4 + 3];
                dst = std::max(dst, a);
            }
        }
    }
    FT_Done_Face(face);
    FT_Done_FreeType(library);
    return atlas;
}

bool writeFont(const std::string& fontFile, const std::string& path)
{
    std::vector<uint8_t> atlas = renderFontAtlas(fontFile);
    if (atlas.empty())
        return false;
    ImageData image;  // borrows the atlas; the chain is built in a buffer of its own
    image.setPixels(atlas.data(), FONT_TEXTURE_SIZE, FONT_TEXTURE_SIZE, PIXEL_RGBA8, false, false);
    if (!image.buildMipChain())
        return false;
    return image.writeDDS(path.c_str(), true);
}
