// The built-in font grid: every printable ASCII character has ink in its own cell, every
// other cell is empty, and the grid has the size its header promises.
#include <gtest/gtest.h>

#include <vector>

#include "platform/builtin_font.h"

namespace {

const int SIDE = 16 * platform::BUILTIN_FONT_CELL;

// Texels of the cell of byte c with any coverage.
int inkIn(const std::vector<uint8_t>& alpha, int c)
{
    int ink = 0;
    const int x0 = (c % 16) * platform::BUILTIN_FONT_CELL, y0 = (c / 16) * platform::BUILTIN_FONT_CELL;
    for (int y = y0; y < y0 + platform::BUILTIN_FONT_CELL; ++y)
        for (int x = x0; x < x0 + platform::BUILTIN_FONT_CELL; ++x)
            ink += alpha[static_cast<size_t>(y) * SIDE + x] > 0;
    return ink;
}

}  // namespace

TEST(BuiltinFont, PrintableCharactersHaveInkInTheirOwnCellsAndNothingElseHas)
{
    std::vector<uint8_t> alpha;
    ASSERT_TRUE(platform::renderBuiltinFont(alpha));
    ASSERT_EQ(alpha.size(), static_cast<size_t>(SIDE) * SIDE);
    for (int c = 0; c < 256; ++c) {
        const bool printable = c > 32 && c < 127;
        if (printable)
            EXPECT_GT(inkIn(alpha, c), 10) << c;
        else
            EXPECT_EQ(inkIn(alpha, c), 0) << c;
    }
    // A wide glyph fills more of its cell than a narrow one: the cells are not copies.
    EXPECT_GT(inkIn(alpha, 'W'), inkIn(alpha, '.'));
}
