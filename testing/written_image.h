// The bytes the image library's own writers give for a picture: written to a file in a
// scratch place, read back and removed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class ImageData;

namespace fixtures {

// Writes image red first by the writer of path's extension (quality for JPEG), reads the
// file back and removes it; empty when the writer fails.
std::vector<uint8_t> writtenImageFile(const ImageData& image, const std::string& path, int quality);

}  // namespace fixtures
