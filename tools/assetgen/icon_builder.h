// The program's icon for the desktop: a glowing fog sphere over a lava cavern's red light,
// on a rounded square with a transparent surround. Drawn at any size from the same
// functions, so the sizes of the icon theme agree.
#pragma once

#include <string>
#include <vector>

struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // rows top first, red first, alpha not premultiplied
};

// The sizes installed under share/icons/hicolor/<n>x<n>/apps/.
constexpr int ICON_SIZES[] = {48, 128, 256};

RgbaImage buildIcon(int size);

// Writes fogdemo.png of every size into folder/<n>x<n>/apps/; false when one cannot be written.
bool writeIcons(const std::string& folder);
