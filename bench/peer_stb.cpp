// The stb implementations, private to this file (the program may also link libstb through
// other libraries), behind the small interface of peer_stb.h.
#include "bench/peer_stb.h"

// Release builds inline stb_image's readers deeply enough for GCC to doubt fields the library
// sets before use; that is stb's own code, compiled as it ships.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

#define STB_IMAGE_RESIZE_STATIC
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#include <stb_image_resize.h>

#define STB_PERLIN_IMPLEMENTATION
#include <stb_perlin.h>

namespace bench {

uint8_t* peerDecodeImage(const uint8_t* data, size_t size, int* width, int* height, int* channels)
{
    return stbi_load_from_memory(data, static_cast<int>(size), width, height, channels, 0);
}

void peerFreeImage(uint8_t* pixels) { stbi_image_free(pixels); }

bool peerHalveLevel(const uint8_t* src, int width, int height, uint8_t* dst, int newWidth, int newHeight, int channels)
{
    return stbir_resize_uint8_generic(src, width, height, 0, dst, newWidth, newHeight, 0, channels,
                                      STBIR_ALPHA_CHANNEL_NONE, 0, STBIR_EDGE_CLAMP, STBIR_FILTER_BOX,
                                      STBIR_COLORSPACE_LINEAR, nullptr) != 0;
}

float peerNoise3(float x, float y, float z) { return stb_perlin_noise3(x, y, z, 0, 0, 0); }

}  // namespace bench
