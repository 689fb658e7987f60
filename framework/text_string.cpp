// TextString growth rules, formatting, replacement and trimming (see text_string.h).
#include "framework/text_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Doubles capacity at least once, and again while it is below needed.
uint32_t grownCapacity(uint32_t capacity, uint32_t needed)
{
    if (capacity == 0)
        capacity = 1;
    // A do-while doubles even when the text would already fit, because callers grow once length +
    // 1 equals capacity. From 32 with 32 needed the result is 64; with 100 needed it goes 64, then
    // 128. A start of 0 would stay 0 forever, hence the lift to 1 above.
    do {
        capacity *= 2;
    } while (capacity < needed);
    return capacity;
}

char* allocateText(uint32_t capacity)
{
    char* p = static_cast<char*>(std::malloc(capacity));
    if (p)
        p[0] = '\0';
    return p;
}

TextString concatenate(const char* a, uint32_t la, const char* b, uint32_t lb)
{
    // The operands are copied into a separate buffer, so a + a works. Lengths 3 and 4 give
    // capacity 2 × 8 = 16, and two empty texts still get 2 bytes.
    TextString result(2 * (la + lb + 1));
    std::memcpy(result.data, a, la);
    std::memcpy(result.data + la, b, lb);
    result.length = static_cast<int32_t>(la + lb);
    result.data[result.length] = '\0';
    return result;
}

}  // namespace

TextString::TextString() : TextString(32u) {}

// A request for 0 bytes is raised to 1 so that the terminator has a place.
TextString::TextString(uint32_t bytes) : data(nullptr), length(0), capacity(bytes ? bytes : 1)
{
    data = allocateText(capacity);
}

// Copies by length rather than up to the first NUL, and takes over the capacity too, so a returned
// operator+ result keeps its spare room even when it is copied.
TextString::TextString(const TextString& other) : data(nullptr), length(other.length), capacity(other.capacity)
{
    data = static_cast<char*>(std::malloc(capacity));
    std::memcpy(data, other.data, static_cast<size_t>(length) + 1);
}

// Goes through assign, so this object keeps its own capacity unless the text needs more.
// Self-assignment is skipped, as the text would not change.
TextString& TextString::operator=(const TextString& other)
{
    if (this != &other)
        assign(other.data);
    return *this;
}

// Pairs with malloc and realloc; a buffer put into the public data field must come from the same
// heap.
TextString::~TextString() { std::free(data); }

void TextString::assign(const char* s)
{
    assertFits();
    const uint32_t n = static_cast<uint32_t>(std::strlen(s));
    // Growth starts one byte early: at capacity 32, 30 characters stay in place and 31 move to a
    // 64-byte buffer.
    if (n + 1 >= capacity) {
        // The old text is not kept, but s may point into it: copy before freeing.
        const uint32_t newCapacity = grownCapacity(capacity, n + 1);
        char* fresh = static_cast<char*>(std::malloc(newCapacity));
        std::memcpy(fresh, s, n);
        std::free(data);
        data = fresh;
        capacity = newCapacity;
    } else {
        // s may be a tail of this very text, so the ranges can overlap and memcpy would not do.
        std::memmove(data, s, n);
    }
    data[n] = '\0';
    length = static_cast<int32_t>(n);
}

// Every append overload and appendFormat end here. The count is fixed before anything is written,
// which matters when the text is appended to itself: the first byte copied overwrites the old
// terminator.
void TextString::appendBytes(const char* s, uint32_t count)
{
    assertFits();
    const uint32_t n = static_cast<uint32_t>(length) + count;
    if (n + 1 >= capacity) {
        const uint32_t newCapacity = grownCapacity(capacity, n + 1);
        // realloc may move the block, which would leave an s inside it dangling; its offset is
        // taken first and s is rebuilt from the new address.
        const bool fromSelf = s >= data && s < data + capacity;
        const size_t offset = fromSelf ? static_cast<size_t>(s - data) : 0;
        data = static_cast<char*>(std::realloc(data, newCapacity));
        capacity = newCapacity;
        if (fromSelf)
            s = data + offset;
    }
    std::memmove(data + length, s, count);
    length = static_cast<int32_t>(n);
    data[length] = '\0';
}

void TextString::append(const char* s) { appendBytes(s, static_cast<uint32_t>(std::strlen(s))); }

void TextString::append(const TextString& other) { appendBytes(other.data, static_cast<uint32_t>(other.length)); }

void TextString::appendFormat(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    // Alternates between copying the literal run up to the next '%' and handling the one character
    // after it. The run is appended even when empty, and the final run ends the loop.
    const char* p = format;
    for (;;) {
        const char* percent = std::strchr(p, '%');
        const char* literalEnd = percent ? percent : p + std::strlen(p);
        appendBytes(p, static_cast<uint32_t>(literalEnd - p));
        if (!percent)
            break;
        // Large enough for the longest %f: a sign, 309 digits, the point and 6 decimals make 317
        // characters.
        char number[512];
        switch (percent[1]) {
        case 'd':
            std::snprintf(number, sizeof number, "%d", va_arg(args, int));
            append(number);
            break;
        case 'x':
            std::snprintf(number, sizeof number, "%x", va_arg(args, unsigned));
            append(number);
            break;
        case 'X':
            std::snprintf(number, sizeof number, "%X", va_arg(args, unsigned));
            append(number);
            break;
        case 'f':
            std::snprintf(number, sizeof number, "%f", va_arg(args, double));
            append(number);
            break;
        case 's': append(va_arg(args, const char*)); break;
        case '%': appendBytes("%", 1); break;
        default: break;  // unknown directive: dropped with its '%', no argument taken
        }
        // Stepping two characters on from here would pass the format's terminator.
        if (percent[1] == '\0')
            break;  // a final lone '%'
        p = percent + 2;
    }
    va_end(args);
}

int TextString::replaceAll(const char* pattern, const char* replacement)
{
    assertFits();
    const size_t lp = std::strlen(pattern);
    const size_t lr = std::strlen(replacement);
    // An empty pattern must be refused: strstr would match it at the same place again and again
    // and the count would never end.
    if (lp == 0 || length == 0 || lp > static_cast<size_t>(length))
        return 0;

    // Counting first lets the result be allocated once at its final size. Each search resumes
    // after the whole match, so "aa" occurs once in "aaa".
    int count = 0;
    for (const char* at = std::strstr(data, pattern); at; at = std::strstr(at + lp, pattern))
        ++count;
    if (count == 0)
        return 0;

    // The difference is taken signed because it may be negative. Replacing "X" by "--" in "aXbXc"
    // gives 5 + (2 - 1) × 2 = 7.
    const size_t newLength = length + (static_cast<long>(lr) - static_cast<long>(lp)) * count;
    // A longer result is built in a fresh buffer; a shorter one in place, where the write
    // position never passes the read position.
    const bool grows = lr > lp;
    const uint32_t newCapacity = grows ? grownCapacity(capacity, static_cast<uint32_t>(newLength + 1)) : capacity;
    char* out = grows ? static_cast<char*>(std::malloc(newCapacity)) : data;
    char* w = out;
    const char* r = data;
    for (const char* at = std::strstr(r, pattern); at; at = std::strstr(r, pattern)) {
        std::memmove(w, r, at - r);
        w += at - r;
        std::memcpy(w, replacement, lr);
        w += lr;
        r = at + lp;
    }
    // The + 1 carries the terminator along with the tail after the last match.
    std::memmove(w, r, std::strlen(r) + 1);
    if (grows) {
        std::free(data);
        data = out;
        capacity = newCapacity;
    }
    length = static_cast<int32_t>(newLength);
    return count;
}

void TextString::trimRight(const char* set)
{
    assertFits();
    // strchr also finds the terminator of set, so without the last test a NUL within length would
    // be trimmed as if it were listed.
    while (length > 0 && std::strchr(set, data[length - 1]) != nullptr && data[length - 1] != '\0')
        --length;
    data[length] = '\0';
}

TextString operator+(const TextString& a, const TextString& b)
{
    return concatenate(a.data, a.length, b.data, b.length);
}

TextString operator+(const TextString& a, const char* b)
{
    return concatenate(a.data, a.length, b, static_cast<uint32_t>(std::strlen(b)));
}

TextString operator+(const char* a, const TextString& b)
{
    return concatenate(a, static_cast<uint32_t>(std::strlen(a)), b.data, b.length);
}
