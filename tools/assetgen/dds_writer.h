// DXT1 DDS files with a full mipmap chain: the fixture library's DDS header over libsquish's
// block compression. The mip levels are 2x2 box averages.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/texture_synth.h"

// The whole file in memory; empty when the picture is not a power-of-two square or larger.
std::vector<uint8_t> encodeDxt1Dds(const RgbImage& image);
bool writeDxt1Dds(const RgbImage& image, const std::string& path);
