// Little-endian fields of binary files (images, sounds, demo files, camera paths): read from and written
// to byte buffers, or appended to a growing one.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

namespace littleendian {

inline uint16_t getLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

inline uint32_t getLE32(const uint8_t* p)
{
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) | (static_cast<uint32_t>(p[2]) << 16) |
           (static_cast<uint32_t>(p[3]) << 24);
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

// A float as the little-endian 32 bits of its IEEE 754 form.
inline float getLEFloat(const uint8_t* p)
{
    const uint32_t bits = getLE32(p);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

inline void putLEFloat(uint8_t* p, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    putLE32(p, bits);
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

inline void appendLEFloat(std::vector<uint8_t>& out, float v)
{
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    appendLE32(out, bits);
}

}  // namespace littleendian
