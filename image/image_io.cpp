// Checked writing, size limits and channel swaps for the image files.
#include "image/image_io.h"

#include <cctype>
#include <climits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <sys/stat.h>

#include "image/image_data.h"

namespace imageio {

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

namespace {
// Red and blue of four pixels held as 32-bit words, exchanged in place.
inline uint32_t swapWord(uint32_t v) { return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16); }

// The word trick reads bytes in little-endian order.
constexpr bool LITTLE_ENDIAN_HOST = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

// dst may be src. Four-byte pixels go four at a time where the host allows.
void swapPixels(uint8_t* dst, const uint8_t* src, size_t count, int bytesPerPixel)
{
    if (bytesPerPixel == 3) {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t r = src[3 * i], g = src[3 * i + 1], b = src[3 * i + 2];
            dst[3 * i] = b;
            dst[3 * i + 1] = g;
            dst[3 * i + 2] = r;
        }
        return;
    }
    if (bytesPerPixel != 4)
        return;
    size_t i = 0;
    if (LITTLE_ENDIAN_HOST) {
#if defined(__SSE2__)
        const __m128i keep = _mm_set1_epi32(static_cast<int>(0xFF00FF00u));
        const __m128i low = _mm_set1_epi32(0xFF);
        for (; i + 4 <= count; i += 4) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + 4 * i));
            const __m128i redBlue = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(v, 16), low),
                                                 _mm_slli_epi32(_mm_and_si128(v, low), 16));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + 4 * i), _mm_or_si128(_mm_and_si128(v, keep), redBlue));
        }
#endif
        for (; i < count; ++i) {
            uint32_t v;
            std::memcpy(&v, src + 4 * i, 4);
            v = swapWord(v);
            std::memcpy(dst + 4 * i, &v, 4);
        }
    }
    for (; i < count; ++i) {
        const uint8_t r = src[4 * i];
        dst[4 * i] = src[4 * i + 2];
        dst[4 * i + 1] = src[4 * i + 1];
        dst[4 * i + 2] = r;
        dst[4 * i + 3] = src[4 * i + 3];
    }
}
} // namespace

void swapRedBlue(uint8_t* pixels, size_t count, int bytesPerPixel)
{
    if (bytesPerPixel != 3) {
        swapPixels(pixels, pixels, count, bytesPerPixel);
        return;
    }
    for (size_t i = 0; i < count; ++i, pixels += 3) {
        const uint8_t r = pixels[0];
        pixels[0] = pixels[2];
        pixels[2] = r;
    }
}

void copySwapRedBlue(uint8_t* dst, const uint8_t* src, size_t count, int bytesPerPixel)
{
    swapPixels(dst, src, count, bytesPerPixel);
}

bool flipRows(uint8_t* rows, int height, size_t rowBytes, int swapBytesPerPixel)
{
    std::unique_ptr<uint8_t[]> spare(new (std::nothrow) uint8_t[rowBytes ? rowBytes : 1]);
    if (!spare)
        return false;
    const size_t pixels = swapBytesPerPixel ? rowBytes / swapBytesPerPixel : 0;
    for (int top = 0, bottom = height - 1; top <= bottom; ++top, --bottom) {
        uint8_t* a = rows + rowBytes * top;
        uint8_t* b = rows + rowBytes * bottom;
        if (!swapBytesPerPixel) {
            std::memcpy(spare.get(), a, rowBytes);
            std::memcpy(a, b, rowBytes);
            std::memcpy(b, spare.get(), rowBytes);
        } else if (top == bottom) {
            swapRedBlue(a, pixels, swapBytesPerPixel);
        } else {
            copySwapRedBlue(spare.get(), a, pixels, swapBytesPerPixel);
            copySwapRedBlue(a, b, pixels, swapBytesPerPixel);
            std::memcpy(b, spare.get(), rowBytes);
        }
    }
    return true;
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
