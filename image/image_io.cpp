// Whole-file loading, checked writing, size limits and channel swaps for the image files.
#include "image/image_io.h"

#include <cctype>
#include <climits>
#include <new>

#include <sys/stat.h>

#include "image/image_data.h"

namespace imageio {

namespace {
// No picture we accept needs a file larger than its decoded pixels plus headers and palettes.
constexpr long long MAX_FILE_BYTES = static_cast<long long>(MAX_IMAGE_BYTES) * 2;
} // namespace

bool loadFile(const char* path, FileBytes& out)
{
    out.data.reset();
    out.size = 0;
    if (!path)
        return false;
    FILE* file = std::fopen(path, "rb");
    if (!file)
        return false;
    bool ok = std::fseek(file, 0, SEEK_END) == 0;
    long long length = ok ? static_cast<long long>(std::ftell(file)) : -1;
    ok = ok && length >= 0 && length <= MAX_FILE_BYTES && std::fseek(file, 0, SEEK_SET) == 0;
    if (ok) {
        const size_t size = static_cast<size_t>(length);
        out.data.reset(new (std::nothrow) uint8_t[size ? size : 1]);
        ok = out.data && std::fread(out.data.get(), 1, size, file) == size;
        out.size = ok ? size : 0;
    }
    std::fclose(file);
    if (!ok)
        out.data.reset();
    return ok;
}

FileWriter::FileWriter(const char* path) : file_(nullptr), path_(path), failed_(false), regular_(false)
{
    if (path)
        file_ = std::fopen(path, "wb");
    struct stat info;
    regular_ = file_ && fstat(fileno(file_), &info) == 0 && S_ISREG(info.st_mode);
}

FileWriter::~FileWriter()
{
    if (file_) {
        std::fclose(file_);
        file_ = nullptr;
        discard();
    }
}

void FileWriter::discard()
{
    if (regular_)
        std::remove(path_);
}

bool FileWriter::write(const void* data, size_t size)
{
    if (!file_ || failed_)
        return false;
    if (size && std::fwrite(data, 1, size, file_) != size)
        failed_ = true;
    return !failed_;
}

bool FileWriter::finish()
{
    if (!file_)
        return false;
    bool ok = !failed_ && std::fflush(file_) == 0 && !std::ferror(file_);
    ok = std::fclose(file_) == 0 && ok;
    file_ = nullptr;
    if (!ok)
        discard();
    return ok;
}

bool isAcceptableSize(long long width, long long height, int format)
{
    if (width < 1 || height < 1 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE)
        return false;
    const int pixelBytes = getBytesPerPixel(format);
    const int blockBytes = getBytesPerBlock(format);
    unsigned long long bytes;
    if (blockBytes)
        bytes = static_cast<unsigned long long>((width + 3) / 4) * ((height + 3) / 4) * blockBytes;
    else if (pixelBytes)
        bytes = static_cast<unsigned long long>(width) * height * pixelBytes;
    else
        return false;
    return bytes <= MAX_IMAGE_BYTES;
}

uint8_t* allocatePixels(int width, int height, int format, bool reserveChain)
{
    ImageData sizer;
    sizer.width = width;
    sizer.height = height;
    sizer.format = format;
    const size_t level0 = sizer.getSize(0, 1);
    const size_t total = reserveChain ? sizer.getSize(0, INT_MAX) : level0;
    uint8_t* buffer = new (std::nothrow) uint8_t[total ? total : 1];
    if (buffer && total > level0)
        std::memset(buffer + level0, 0, total - level0);
    return buffer;
}

void swapRedBlue(uint8_t* pixels, size_t count, int bytesPerPixel)
{
    if (bytesPerPixel == 4) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, pixels + 4 * i, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(pixels + 4 * i, &v, 4);
        }
    } else if (bytesPerPixel == 3) {
        for (size_t i = 0; i < count; ++i) {
            uint8_t* p = pixels + 3 * i;
            const uint8_t t = p[0];
            p[0] = p[2];
            p[2] = t;
        }
    }
}

void copySwapRedBlue(uint8_t* dst, const uint8_t* src, size_t count, int bytesPerPixel)
{
    if (bytesPerPixel == 4) {
        for (size_t i = 0; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, src + 4 * i, 4);
            v = (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
            std::memcpy(dst + 4 * i, &v, 4);
        }
    } else if (bytesPerPixel == 3) {
        for (size_t i = 0; i < count; ++i) {
            dst[3 * i] = src[3 * i + 2];
            dst[3 * i + 1] = src[3 * i + 1];
            dst[3 * i + 2] = src[3 * i];
        }
    }
}

void getExtension(const char* path, char* out, size_t outSize)
{
    out[0] = '\0';
    if (!path)
        return;
    const char* dot = std::strrchr(path, '.');
    if (!dot || std::strlen(dot) >= outSize)
        return;
    size_t i = 0;
    for (; dot[i]; ++i)
        out[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(dot[i])));
    out[i] = '\0';
}

} // namespace imageio
