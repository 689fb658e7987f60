// TextString: a heap-backed, NUL-terminated text buffer that grows by doubling and never
// shrinks. Callers read data, length and capacity directly. The buffer lives on the C heap.
// Debug builds assert, before every change, that length and capacity still fit the buffer.
#pragma once

#include <cassert>
#include <cstdint>

class TextString {
public:
    char* data;         // always NUL-terminated right after the last character
    int32_t length;     // characters before the terminator
    uint32_t capacity;  // bytes allocated, at least length + 1

    TextString();                         // capacity 32, empty
    explicit TextString(uint32_t bytes);  // capacity = bytes (at least 1), empty
    TextString(const TextString& other);  // same length and capacity, own buffer
    TextString& operator=(const TextString& other);
    ~TextString();

    // Replaces the text; grows (discarding the old buffer) when length + 1 would reach capacity.
    void assign(const char* s);
    // Appends, keeping the text; grows by doubling when length + 1 would reach capacity.
    void append(const char* s);
    void append(const TextString& other);
    // Appends formatted text. Only %d, %x, %X, %f, %s and %% exist; any other directive
    // (widths and precisions included) is dropped together with its '%', taking no argument.
    // (No printf format attribute: the directive set is deliberately not printf's.)
    void appendFormat(const char* format, ...);
    // Replaces every non-overlapping occurrence of pattern; returns the number replaced.
    int replaceAll(const char* pattern, const char* replacement);
    // Removes trailing characters that occur in set.
    void trimRight(const char* set);

    const char* c_str() const { return data; }
    bool isEmpty() const { return length == 0; }

private:
    void appendBytes(const char* s, uint32_t n);
    // A caller that wrote length or capacity wrongly would have the next change write past
    // the buffer.
    void assertFits() const
    {
        assert(data && length >= 0 && static_cast<uint32_t>(length) < capacity &&
               "a caller that writes length must keep it below capacity");
    }
};

// The result holds both texts and has capacity 2 × (its length + 1).
TextString operator+(const TextString& a, const TextString& b);
TextString operator+(const TextString& a, const char* b);
TextString operator+(const char* a, const TextString& b);
