// BMP files (see bmp_file.h), little-endian fields.
#include "testing/bmp_file.h"

#include <algorithm>

#include "framework/little_endian.h"

namespace fixtures {

// Works in one byte vector: zeroed headers are sized first, their fields are written in place, and
// the variable parts are appended in file order. Values go in as the layout gives them, so it can
// state sizes, depths or offsets that contradict its data.
std::vector<uint8_t> bmpFile(const BmpLayout& s)
{
    using littleendian::putLE16;
    using littleendian::putLE32;
    const size_t fieldsEnd = 14 + 40 + 4 * s.masks.size();
    // With infoSize 12 and no masks this is max(26, 54) = 54 bytes, so the writes below stay
    // inside the vector.
    std::vector<uint8_t> b(std::max<size_t>(14 + s.infoSize, fieldsEnd), 0);
    b[0] = 'B';
    b[1] = 'M';
    // Taken while b holds only the headers: 54 bytes and a 1024-byte palette give 1078.
    const size_t start = b.size() + s.palette.size() + s.extra.size();
    putLE32(&b[10], s.offset >= 0 ? static_cast<uint32_t>(s.offset) : static_cast<uint32_t>(start));
    putLE32(&b[14], s.infoSize);
    putLE32(&b[18], static_cast<uint32_t>(s.width));
    putLE32(&b[22], static_cast<uint32_t>(s.height));
    putLE16(&b[26], 1);
    putLE16(&b[28], static_cast<uint32_t>(s.bits));
    putLE32(&b[30], s.compression);
    putLE32(&b[34], s.imageSize);
    putLE32(&b[38], s.pixelsPerMetre);
    putLE32(&b[42], s.pixelsPerMetre);
    putLE32(&b[46], s.coloursUsed);
    for (size_t i = 0; i < s.masks.size(); ++i)
        putLE32(&b[54 + 4 * i], s.masks[i]);
    b.insert(b.end(), s.palette.begin(), s.palette.end());
    b.insert(b.end(), s.extra.begin(), s.extra.end());
    b.insert(b.end(), s.pixels.begin(), s.pixels.end());
    // Last, because the length is known only after the appends.
    putLE32(&b[2], static_cast<uint32_t>(b.size()));
    return b;
}

}  // namespace fixtures
