// Checking UTF-8 (see utf8.h).
#include "framework/utf8.h"

#include <cstdint>

// Decodes one sequence at a time: the lead byte gives the length and smallest permitted code, and
// each continuation byte adds six bits. isValidUtf8 advances by the returned lengths and stops at
// the first 0.
size_t utf8SequenceLength(std::string_view s, size_t i)
{
    const uint8_t lead = static_cast<uint8_t>(s[i]);
    size_t length = 0;
    uint32_t code = 0, minimum = 0;
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, minimum = 0x10000;
    } else {
        return 0;
    }
    if (i + length > s.size())
        return 0;
    for (size_t k = 1; k < length; ++k) {
        const uint8_t next = static_cast<uint8_t>(s[i + k]);
        if ((next & 0xC0) != 0x80)
            return 0;
        // For E2 82 AC, code goes from 2 to 0x82 to 0x20AC.
        code = (code << 6) | (next & 0x3F);
    }
    // C0 80 decodes to 0, below its minimum of 0x80, and is refused as overlong.
    if (code < minimum || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return 0;
    return length;
}

bool isValidUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        const size_t length = utf8SequenceLength(s, i);
        if (length == 0)
            return false;
        i += length;
    }
    return true;
}
