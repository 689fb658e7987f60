// VolumeImage: a 3D picture of 8-bit channels (1, 3 or 4 per voxel) with its mip chain in one
// array-allocated buffer; levels follow each other, slices within a level, rows within a slice.
#pragma once

#include <cstddef>
#include <cstdint>

class VolumeImage {
public:
    uint8_t* voxels;
    int32_t width;
    int32_t height;
    int32_t depth;
    int32_t channels;  // bytes per voxel
    int32_t levelCount;
    bool ownsVoxels;

    VolumeImage();
    ~VolumeImage();
    VolumeImage(const VolumeImage&) = delete;
    VolumeImage& operator=(const VolumeImage&) = delete;

    // Levels of a full chain down to 1x1x1: bits of the largest side.
    static int getFullChainCount(int width, int height, int depth);

    // Bytes of `count` levels from `firstLevel` on (count may be INT_MAX: all).
    size_t getSize(int firstLevel, int count) const;

    // Adopts buffer like ImageData::setPixels.
    void setVoxels(uint8_t* buffer, int w, int h, int d, int channelCount, bool owns, bool fullChain);
    uint8_t* getPixels(int level);
    const uint8_t* getPixels(int level) const;
    int getWidth(int level) const;
    int getHeight(int level) const;
    int getDepth(int level) const;

    // Fills every level after 0 with 2x2x2 averages; reallocates first when only level 0 is held.
    bool buildMipChain();
};
