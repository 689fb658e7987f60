// Files from the image library's writers (see written_image.h).
#include "testing/written_image.h"

#include <cstdio>

#include "image/image_data.h"
#include "testing/whole_file.h"

namespace fixtures {

std::vector<uint8_t> writtenImageFile(const ImageData& image, const std::string& path, int quality)
{
    std::vector<uint8_t> bytes;
    if (image.writeImageFile(path.c_str(), true, quality))
        bytes = readFile(path);
    std::remove(path.c_str());
    return bytes;
}

}  // namespace fixtures
