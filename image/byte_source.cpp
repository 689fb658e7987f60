// Checked reading of image bytes from memory or from a file (see byte_source.h).
#include "image/byte_source.h"

#include <cstring>
#include <new>

#include "framework/regular_file.h"
#include "image/image_data.h"

namespace imageio {

namespace {
// No picture we accept needs a file larger than its decoded pixels plus headers and palettes.
constexpr unsigned long long MAX_FILE_BYTES = static_cast<unsigned long long>(MAX_IMAGE_BYTES) * 2;
// Large reads go straight to the caller; this buffers the small ones (headers, packets).
constexpr size_t STREAM_BUFFER_BYTES = 65536;
}  // namespace

ByteSource::ByteSource() : data_(nullptr), file_(nullptr), size_(0), position_(0) {}

ByteSource::ByteSource(const uint8_t* data, size_t size)
    : data_(data), file_(nullptr), size_(data ? size : 0), position_(0)
{}

ByteSource::~ByteSource()
{
    if (file_)
        std::fclose(file_);
}

bool ByteSource::open(const char* path)
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    data_ = nullptr;
    size_ = position_ = 0;
    if (!path)
        return false;
    // Opened without waiting, so that a pipe or device given by mistake cannot stall the
    // reader; only regular files go on.
    long long size = 0;
    file_ = openRegularStream(path, nullptr, &size);
    if (!file_ || size < 0 || static_cast<unsigned long long>(size) > MAX_FILE_BYTES)
        return fail();
    std::setvbuf(file_, nullptr, _IOFBF, STREAM_BUFFER_BYTES);
    size_ = static_cast<size_t>(size);
    return true;
}

bool ByteSource::fail()
{
    if (file_)
        std::fclose(file_);
    file_ = nullptr;
    data_ = nullptr;
    size_ = position_ = 0;
    return false;
}

bool ByteSource::read(void* out, size_t n)
{
    if (n > remaining())
        return fail();
    if (data_) {
        std::memcpy(out, data_ + position_, n);
    } else if (n && (!file_ || std::fread(out, 1, n, file_) != n)) {
        return fail();  // the file shrank or cannot be read
    }
    position_ += n;
    return true;
}

bool ByteSource::skip(size_t n) { return n <= remaining() && seek(position_ + n); }

bool ByteSource::seek(size_t offset)
{
    if (offset > size_)
        return fail();
    if (file_ && offset != position_ && std::fseek(file_, static_cast<long>(offset), SEEK_SET) != 0)
        return fail();
    position_ = offset;
    return true;
}

const uint8_t* ByteSource::take(size_t n, std::unique_ptr<uint8_t[]>& storage)
{
    if (n > remaining()) {
        fail();
        return nullptr;
    }
    if (data_) {
        const uint8_t* p = data_ + position_;
        position_ += n;
        return p;
    }
    storage.reset(new (std::nothrow) uint8_t[n ? n : 1]);
    if (!storage || !read(storage.get(), n))
        return nullptr;
    return storage.get();
}

const uint8_t* ByteSource::view(size_t n)
{
    if (!data_ || n > remaining())
        return nullptr;
    const uint8_t* p = data_ + position_;
    position_ += n;
    return p;
}

}  // namespace imageio
