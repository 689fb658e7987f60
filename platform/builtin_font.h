// The UI library's own font (Dear ImGui's built-in pixel font), laid out as the bitmap-font
// text of the OpenGL layer reads it: a 16 × 16 grid of square cells, byte c in column c mod 16
// and row c div 16. For programs that bring no font texture of their own.
#pragma once

#include <cstdint>
#include <vector>

namespace platform {

// Side of one cell in texels; the grid is 16 cells across and down.
constexpr int BUILTIN_FONT_CELL = 32;

// Alpha coverage of the whole grid, rows top first, 16 · BUILTIN_FONT_CELL texels square: the
// printable ASCII characters (32 … 126) each centred in its cell, every other cell empty.
// False (alpha empty) when the UI library cannot build its font.
bool renderBuiltinFont(std::vector<uint8_t>& alpha);

}  // namespace platform
