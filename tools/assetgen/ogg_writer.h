// The music's Ogg Vorbis file: the stereo track encoded by the shared encoder at a fixed
// quality with artist, title and description comments, and a fixed stream serial number so
// the same track always gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music_synth.h"

std::vector<uint8_t> encodeOggVorbis(const StereoTrack& track, const char* artist, const char* title);
bool writeOggVorbis(const StereoTrack& track, const char* artist, const char* title, const std::string& path);
