// VolumeImage storage and its 2x2x2 box-filtered mip chain.
#include "image/volume_image.h"

#include <climits>
#include <cstring>
#include <new>

#include "image/mip_levels.h"

namespace {

// One level from the level above it; a side of 1 reads its single sample twice, an odd
// side drops its last sample (the chain is meant for power-of-two volumes).
void reduceLevel(const uint8_t* src, int w, int h, int d, uint8_t* dst, int channels)
{
    const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1, nd = d > 1 ? d / 2 : 1;
    const size_t row = static_cast<size_t>(w) * channels;
    const size_t slice = row * h;
    // A zero step makes both samples along a side of 1 the same voxel, so the eight reads below
    // stay inside the level.
    const size_t stepX = w > 1 ? channels : 0, stepY = h > 1 ? row : 0, stepZ = d > 1 ? slice : 0;
    for (int z = 0; z < nd; ++z) {
        for (int y = 0; y < nh; ++y) {
            const uint8_t* s = src + (d > 1 ? 2 * z : 0) * slice + (h > 1 ? 2 * y : 0) * row;
            for (int x = 0; x < nw; ++x) {
                for (int c = 0; c < channels; ++c) {
                    const uint8_t* p = s + c;
                    // Adding 4 rounds to nearest: for a 2x1x1 level holding 10 and 21, each counts
                    // four times, and (124 + 4) >> 3 gives 16. The largest sum, 2040, still yields
                    // 255.
                    unsigned sum = p[0] + p[stepX] + p[stepY] + p[stepY + stepX] + p[stepZ] + p[stepZ + stepX] +
                                   p[stepZ + stepY] + p[stepZ + stepY + stepX];
                    *dst++ = static_cast<uint8_t>((sum + 4) >> 3);
                }
                s += w > 1 ? 2 * channels : 0;
            }
        }
    }
}
}  // namespace

VolumeImage::VolumeImage()
    : voxels(nullptr), width(0), height(0), depth(0), channels(0), levelCount(0), ownsVoxels(true)
{}

VolumeImage::~VolumeImage()
{
    if (ownsVoxels)
        delete[] voxels;
}

int VolumeImage::getFullChainCount(int w, int h, int d)
{
    int largest = w > h ? w : h;
    largest = largest > d ? largest : d;
    return fullChainLevels(largest);
}

size_t VolumeImage::getSize(int firstLevel, int count) const
{
    // Adds up level sizes from firstLevel on. A 4x2x1 volume with 3 channels has 8 + 2 + 1 voxels,
    // so its full chain takes 33 bytes.
    size_t w = static_cast<size_t>(mipLevelSide(width, firstLevel));
    size_t h = static_cast<size_t>(mipLevelSide(height, firstLevel));
    size_t d = static_cast<size_t>(mipLevelSide(depth, firstLevel));
    size_t total = 0;
    for (int i = 0; i < count; ++i) {
        total += w * h * d;
        // Ends the sum at 1x1x1, which is what lets count be INT_MAX.
        if (w == 1 && h == 1 && d == 1)
            break;
        w = w > 1 ? w / 2 : 1;
        h = h > 1 ? h / 2 : 1;
        d = d > 1 ? d / 2 : 1;
    }
    return total * static_cast<size_t>(channels > 0 ? channels : 0);
}

void VolumeImage::setVoxels(uint8_t* buffer, int w, int h, int d, int channelCount, bool owns, bool fullChain)
{
    // Passing the buffer already held keeps it alive; only a different one replaces and frees it.
    if (ownsVoxels && voxels != buffer)
        delete[] voxels;
    voxels = buffer;
    width = w;
    height = h;
    depth = d;
    channels = channelCount;
    ownsVoxels = owns;
    // With fullChain the buffer must already have room for every level, since nothing is allocated
    // here.
    levelCount = fullChain ? getFullChainCount(w, h, d) : 1;
}

uint8_t* VolumeImage::getPixels(int level)
{
    if (!voxels || level < 0 || level >= levelCount)
        return nullptr;
    // Levels are packed without gaps, so the bytes of the levels before this one are its offset.
    return voxels + getSize(0, level);
}

const uint8_t* VolumeImage::getPixels(int level) const { return const_cast<VolumeImage*>(this)->getPixels(level); }

int VolumeImage::getWidth(int level) const { return mipLevelSide(width, level); }
int VolumeImage::getHeight(int level) const { return mipLevelSide(height, level); }
int VolumeImage::getDepth(int level) const { return mipLevelSide(depth, level); }

bool VolumeImage::buildMipChain()
{
    // An empty volume counts as success, with nothing to build.
    if (!voxels || channels <= 0 || width <= 0 || height <= 0 || depth <= 0)
        return true;
    if (levelCount <= 1) {
        const int full = getFullChainCount(width, height, depth);
        uint8_t* chain = new (std::nothrow) uint8_t[getSize(0, INT_MAX)];
        // The old voxels and levelCount are still untouched here, so a failed allocation leaves
        // the volume usable.
        if (!chain)
            return false;
        std::memcpy(chain, voxels, getSize(0, 1));
        // Level 0 has been copied by now. A borrowed buffer is left to its owner, while the new
        // chain belongs to this object.
        if (ownsVoxels)
            delete[] voxels;
        voxels = chain;
        ownsVoxels = true;
        // Must be set before the loop, because getPixels returns null for levels at or past
        // levelCount.
        levelCount = full;
    }
    // Runs from large to small, as each level is averaged from the one just written. A chain that
    // was already present is overwritten in place.
    for (int level = 0; level + 1 < levelCount; ++level) {
        const int w = getWidth(level), h = getHeight(level), d = getDepth(level);
        if (w == 1 && h == 1 && d == 1)
            break;
        reduceLevel(getPixels(level), w, h, d, getPixels(level + 1), channels);
    }
    return true;
}
