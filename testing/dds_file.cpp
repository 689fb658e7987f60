// DDS headers (see dds_file.h), little-endian fields.
#include "testing/dds_file.h"

#include <cstring>

#include "framework/little_endian.h"

namespace fixtures {

std::vector<uint8_t> ddsHeader(uint32_t width, uint32_t height, uint32_t mipCount, const char* fourCC, uint32_t bits,
                               bool declared)
{
    using littleendian::putLE32;
    std::vector<uint8_t> h(128, 0);
    std::memcpy(h.data(), "DDS ", 4);
    putLE32(&h[4], 124);
    putLE32(&h[12], height);
    putLE32(&h[16], width);
    putLE32(&h[28], mipCount);
    putLE32(&h[76], 32);  // the pixel format's size
    if (fourCC)
        std::memcpy(h.data() + 84, fourCC, 4);
    putLE32(&h[88], bits);
    if (declared) {
        putLE32(&h[8], 0x000A1007);  // caps, height, width, pixel format, level count, linear size
        putLE32(&h[80], fourCC ? 0x4 : 0x40);
        if (!fourCC) {
            putLE32(&h[92], 0xF800);
            putLE32(&h[96], 0x07E0);
            putLE32(&h[100], 0x001F);
        }
        putLE32(&h[108], 0x00401008);  // complex, texture, mip map
    }
    return h;
}

}  // namespace fixtures
