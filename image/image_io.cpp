// Size limits and channel swaps for the image files.
#include "image/image_io.h"

#include <cctype>
#include <climits>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "image/byte_source.h"
#include "image/image_data.h"

namespace imageio {

bool readFileWith(SourceReader reader, ImageData& image, const char* path, bool rgbOrder, bool reserveChain)
{
    image.clear();
    ByteSource in;
    return in.open(path) && reader(image, in, rgbOrder, reserveChain, nullptr);
}

bool describeFileWith(SourceReader reader, const char* path, ImageFileInfo* info)
{
    ImageData unused;
    ByteSource in;
    return in.open(path) && reader(unused, in, true, true, info);
}

bool decodeBytesWith(SourceReader reader, ImageData& image, const uint8_t* data, size_t size, bool rgbOrder,
                     bool reserveChain)
{
    image.clear();
    ByteSource in(data, size);
    return reader(image, in, rgbOrder, reserveChain, nullptr);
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

// Four-byte pixels with bytes 0 and 2 exchanged; dst may be src. Four at a time where the
// host allows.
void swapPixels4(uint8_t* dst, const uint8_t* src, size_t count)
{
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

#if defined(__SSE2__)
// Byte k of a 16-byte piece that starts on a pixel boundary plus 16 * piece is byte
// (16 * piece + k) % 3 of its pixel: it takes the byte two ahead (position 0), itself (1) or
// the byte two behind (2). One mask per piece and position.
struct SwapMasks {
    alignas(16) uint8_t bytes[3][3][16];
};
constexpr SwapMasks makeSwapMasks()
{
    SwapMasks m{};
    for (int piece = 0; piece < 3; ++piece)
        for (int k = 0; k < 16; ++k)
            m.bytes[piece][(16 * piece + k) % 3][k] = 0xFF;
    return m;
}
constexpr SwapMasks SWAP_MASKS = makeSwapMasks();

inline __m128i maskOf(int piece, int position)
{
    return _mm_load_si128(reinterpret_cast<const __m128i*>(SWAP_MASKS.bytes[piece][position]));
}
#endif

// 24-bit pixels copied with bytes 0 and 2 exchanged. With SSE2, sixteen pixels (48 bytes) at
// a time from three overlapping loads each of their 16-byte pieces: the piece itself and the
// same shifted by two bytes either way, merged by the masks above. The first pixel and the
// last few go byte by byte, which keeps the loads two bytes inside the row.
void copySwap24(uint8_t* out, const uint8_t* in, size_t count)
{
    size_t i = 0;
#if defined(__SSE2__)
    if (count > 17) {
        out[0] = in[2];
        out[1] = in[1];
        out[2] = in[0];
        for (i = 1; (i + 16) * 3 + 2 <= count * 3; i += 16) {
            const uint8_t* p = in + 3 * i;
            uint8_t* q = out + 3 * i;
            for (int piece = 0; piece < 3; ++piece, p += 16, q += 16) {
                const __m128i ahead = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 2));
                const __m128i same = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                const __m128i behind = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 2));
                const __m128i merged = _mm_or_si128(
                    _mm_or_si128(_mm_and_si128(ahead, maskOf(piece, 0)), _mm_and_si128(same, maskOf(piece, 1))),
                    _mm_and_si128(behind, maskOf(piece, 2)));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(q), merged);
            }
        }
    }
#endif
    for (; i < count; ++i) {
        out[3 * i] = in[3 * i + 2];
        out[3 * i + 1] = in[3 * i + 1];
        out[3 * i + 2] = in[3 * i];
    }
}

}  // namespace

void swapRedBlue(uint8_t* pixels, size_t count, int bytesPerPixel)
{
    if (bytesPerPixel == 4) {
        swapPixels4(pixels, pixels, count);
        return;
    }
    if (bytesPerPixel != 3)
        return;
    for (size_t i = 0; i < count; ++i, pixels += 3) {
        const uint8_t r = pixels[0];
        pixels[0] = pixels[2];
        pixels[2] = r;
    }
}

void copySwapRedBlue(uint8_t* dst, const uint8_t* src, size_t count, int bytesPerPixel)
{
    if (bytesPerPixel == 3)
        copySwap24(dst, src, count);
    else if (bytesPerPixel == 4)
        swapPixels4(dst, src, count);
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

bool arrangeStoredRows(uint8_t* rows, int height, size_t rowBytes, bool topDown, int swapBytesPerPixel)
{
    if (!topDown)
        return flipRows(rows, height, rowBytes, swapBytesPerPixel);
    if (swapBytesPerPixel)
        swapRedBlue(rows, rowBytes / swapBytesPerPixel * height, swapBytesPerPixel);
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

}  // namespace imageio
