// Ogg Vorbis output through libvorbisenc: a stereo track encoded at a fixed quality with
// artist and title comments, and a fixed stream serial number so the same track always
// gives the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/assetgen/music_synth.h"

std::vector<uint8_t> encodeOggVorbis(const StereoTrack& track, const char* artist, const char* title);
bool writeOggVorbis(const StereoTrack& track, const char* artist, const char* title, const std::string& path);
