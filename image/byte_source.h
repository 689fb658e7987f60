// ByteSource: the bytes of an image file as a reader consumes them, either from memory or
// from an open file, read in large pieces straight into the reader's own buffers. Every
// read is checked against the bytes that are there. Internal to image/.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>

namespace imageio {

class ByteSource {
public:
    ByteSource();                                  // empty until open()
    ByteSource(const uint8_t* data, size_t size);  // bytes in memory
    ~ByteSource();
    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // Opens a file for reading; false when it cannot be opened, is not a regular file of a
    // size that can be found, or is larger than any picture we accept needs.
    bool open(const char* path);

    size_t size() const { return size_; }
    size_t position() const { return position_; }
    size_t remaining() const { return size_ - position_; }

    // Copies the next n bytes; false (the source is then spent) when fewer remain or the
    // file cannot be read.
    bool read(void* out, size_t n);
    bool skip(size_t n);
    bool seek(size_t offset);
    // The next n bytes in one piece: pointed to in memory, or read from the file into
    // storage. Null when they are not there.
    const uint8_t* take(size_t n, std::unique_ptr<uint8_t[]>& storage);
    // The next n bytes where they lie, for a source in memory, and the position moves past
    // them; null for a file or when fewer remain, and then nothing moves. Lets a reader
    // convert straight from the source, without a first copy.
    const uint8_t* view(size_t n);

private:
    bool fail();

    const uint8_t* data_;
    FILE* file_;
    size_t size_;
    size_t position_;
};

}  // namespace imageio
