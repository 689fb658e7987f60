// Little-endian fields of binary files (images, sounds, demo files): read from and written
// to byte buffers, or appended to a growing one.
#pragma once

#include <cstdint>
#include <vector>

namespace littleendian {

inline uint16_t getLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t getLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

inline void putLE16(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void putLE32(uint8_t* p, uint32_t v)
{
    putLE16(p, v);
    putLE16(p + 2, v >> 16);
}

inline void appendLE16(std::vector<uint8_t>& out, uint32_t v)
{
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

inline void appendLE32(std::vector<uint8_t>& out, uint32_t v)
{
    appendLE16(out, v);
    appendLE16(out, v >> 16);
}

} // namespace littleendian
