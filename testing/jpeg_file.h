// JPEG files encoded in memory with libjpeg: grey, colour or four-component samples (stored
// as CMYK or YCCK, with or without Adobe's marker), at a quality, baseline or progressive
// (libjpeg's script or the caller's), Huffman or arithmetic coded, with restart markers and
// with or without chroma subsampling.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include <jpeglib.h>

namespace fixtures {

struct JpegCoding {
    int quality = 75;                   // libjpeg's own default
    bool progressive = false;           // libjpeg's simple progression
    std::vector<jpeg_scan_info> scans;  // a scan script of its own, when not empty
    bool arithmetic = false;
    int restartRows = 0;                 // a restart marker every N rows of blocks; 0: none
    bool fullChroma = false;             // colour sampled 1x1, not libjpeg's 2x2
    J_COLOR_SPACE stored = JCS_UNKNOWN;  // the file's colour space, when not libjpeg's choice
    bool adobeMarker = true;             // libjpeg writes one for CMYK and YCCK files
};

// samples: width x height x components bytes, rows top first. Empty when libjpeg refuses.
std::vector<uint8_t> jpegFile(int width, int height, int components, J_COLOR_SPACE space,
                              const std::vector<uint8_t>& samples, const JpegCoding& coding = {});

}  // namespace fixtures
