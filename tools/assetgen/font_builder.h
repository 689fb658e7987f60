// The text font (font2.dds): a 16 x 16 grid of equal cells covering the texture, the
// glyph of byte c in column c mod 16 and row c div 16 (row 0 at the top), white with
// alpha = coverage, rendered with FreeType from DejaVu Sans Mono for the printable ASCII
// and Latin-1 characters. Saved as uncompressed RGBA DDS with its mip chain.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

constexpr int FONT_TEXTURE_SIZE = 512;
constexpr int FONT_CELL = FONT_TEXTURE_SIZE / 16;

extern const char* const FONT_FILE;  // the DejaVu Sans Mono file of fonts-dejavu-core

// RGBA, rows top first; empty (and a message) when the font cannot be read.
std::vector<uint8_t> renderFontAtlas(const std::string& fontFile);
bool writeFont(const std::string& fontFile, const std::string& path);
