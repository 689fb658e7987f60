// GrowArray<T>: a growable array of plain-data elements on the C heap. Capacity goes
// 0, 32, 64, … by doubling and never shrinks; elements move by raw memory copies, so no
// constructor or destructor of T ever runs. An array of pointers does not own the pointees.
// Indices are not checked in release builds; debug builds assert them. When memory runs
// out the operations say so (add gives −1, resize false) instead of losing the elements.
#pragma once

#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <type_traits>

template <typename T>
class GrowArray {
    static_assert(std::is_trivially_copyable<T>::value, "GrowArray holds plain data only");
    // The bytes of one element; for GrowArray<Foo*> those of a pointer, as meant.
    static constexpr size_t ELEMENT_BYTES = sizeof(T);  // NOLINT(bugprone-sizeof-expression)

public:
    uint32_t capacity = 0;
    int32_t count = 0;
    T* data = nullptr;

    GrowArray() = default;
    GrowArray(const GrowArray&) = delete;
    GrowArray& operator=(const GrowArray&) = delete;
    ~GrowArray() { std::free(data); }

    // Appends a copy of the element; returns its index, or −1 (the array unchanged) when
    // there is no memory for it or the count would pass the largest 32-bit index.
    int add(const T& element)
    {
        assert(count >= 0 && static_cast<uint32_t>(count) <= capacity &&
               "a count set by hand must stay within capacity");
        if (static_cast<uint32_t>(count) >= capacity) {
            const uint32_t grown = capacity == 0 ? 32 : capacity * 2;
            if (grown <= capacity || grown > MAX_COUNT)
                return -1;
            T* moved = static_cast<T*>(reallocate(data, grown));
            if (!moved)
                return -1;
            data = moved;
            capacity = grown;
        }
        std::memcpy(static_cast<void*>(data + count), &element, ELEMENT_BYTES);
        return count++;
    }

    // Removes element i keeping the order; an index at or past the end does nothing.
    void removeAt(int i)
    {
        if (i < 0 || i >= count)
            return;
        std::memmove(static_cast<void*>(data + i), data + i + 1, (count - i - 1) * ELEMENT_BYTES);
        --count;
    }

    // Capacity and count both become n; elements past the old count are uninitialised.
    // False when there is no memory for n elements: the array is then empty, so that no
    // caller writes past what it holds.
    bool resize(uint32_t n)
    {
        T* moved = n == 0 || n > MAX_COUNT ? nullptr : static_cast<T*>(reallocate(data, n));
        if (!moved) {
            std::free(data);
            data = nullptr;
            capacity = 0;
            count = 0;
            return n == 0;
        }
        data = moved;
        capacity = n;
        count = static_cast<int32_t>(n);
        return true;
    }

    void clear() { count = 0; }

    T& operator[](int i)
    {
        assert(i >= 0 && i < count && "index an element that was added: 0 to count - 1");
        return data[i];
    }
    const T& operator[](int i) const
    {
        assert(i >= 0 && i < count && "index an element that was added: 0 to count - 1");
        return data[i];
    }
    static const uint32_t MAX_COUNT = 0x7fffffffu;

    T* begin() { return data; }
    T* end() { return data + count; }
    const T* begin() const { return data; }
    const T* end() const { return data + count; }

private:
    // realloc of n elements, refusing a byte count that does not fit size_t.
    static void* reallocate(T* old, uint32_t n)
    {
        if (n > SIZE_MAX / ELEMENT_BYTES)
            return nullptr;
        return std::realloc(static_cast<void*>(old), static_cast<size_t>(n) * ELEMENT_BYTES);
    }
};
