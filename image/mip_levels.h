// Sizes along a mip chain, shared by the 2D and 3D images: a side at a level, and the
// number of levels of a full chain (down to 1).
#pragma once

// max(side >> level, 1); the shift is taken modulo 32.
inline int mipLevelSide(int side, int level)
{
    const int s = side >> (level & 31);
    return s > 1 ? s : 1;
}

// floor(log2(largest side)) + 1; 0 for an empty image.
inline int fullChainLevels(int largestSide)
{
    int bits = 0;
    for (unsigned v = largestSide > 0 ? static_cast<unsigned>(largestSide) : 0u; v; v >>= 1)
        ++bits;
    return bits;
}
