// The stb peers, compiled here from the libstb-dev headers with the project's own flags:
// stb_image decoding from memory, stb_image_resize with a box filter, stb_perlin noise.
#pragma once

#include <cstddef>
#include <cstdint>

namespace bench {

// Pixels as the file holds them (channels 3 or 4), or null; free with peerFreeImage.
uint8_t* peerDecodeImage(const uint8_t* data, size_t size, int* width, int* height, int* channels);
void peerFreeImage(uint8_t* pixels);

// One level into the next: a box filter at half the size, edges clamped, no colour-space or
// alpha handling (the plain average the project's chain takes as well).
bool peerHalveLevel(const uint8_t* src, int width, int height, uint8_t* dst, int newWidth, int newHeight, int channels);

float peerNoise3(float x, float y, float z);

}  // namespace bench
