// PCX files (see pcx_file.h), little-endian fields.
#include "testing/pcx_file.h"

#include "framework/little_endian.h"

namespace fixtures {

// Fills a zeroed 128-byte header in place and appends the data and palette unchanged. Nothing is
// checked against the data, so a header can contradict its lines; single-byte fields keep only
// their low eight bits. Unset bytes, among them the header's own 16-colour palette, stay zero.
std::vector<uint8_t> pcxFile(const PcxHeader& s, const std::vector<uint8_t>& data, const std::vector<uint8_t>& palette)
{
    using littleendian::putLE16;
    std::vector<uint8_t> b(128, 0);
    b[0] = 0x0A;
    b[1] = 5;
    b[2] = static_cast<uint8_t>(s.encoding);
    b[3] = static_cast<uint8_t>(s.bits);
    putLE16(&b[4], static_cast<uint32_t>(s.xMin));
    putLE16(&b[6], static_cast<uint32_t>(s.yMin));
    putLE16(&b[8], static_cast<uint32_t>(s.xMax));
    putLE16(&b[10], static_cast<uint32_t>(s.yMax));
    b[65] = static_cast<uint8_t>(s.planes);
    putLE16(&b[66], static_cast<uint32_t>(s.bytesPerLine));
    b.insert(b.end(), data.begin(), data.end());
    b.insert(b.end(), palette.begin(), palette.end());
    return b;
}

}  // namespace fixtures
