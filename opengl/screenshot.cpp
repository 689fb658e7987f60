// Screenshot names and frame-buffer capture. A name counts as taken when anything exists
// under it — even a file we cannot read, or a dangling link — so nothing is overwritten.
#include "opengl/screenshot.h"

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <new>
#include <system_error>

#include "image/image_data.h"
#include "opengl/frame_readback.h"

std::string findFreeScreenshotName(const std::string& folder)
{
    std::string base = folder;
    if (!base.empty() && base.back() != '/')
        base += '/';
    for (int n = 0; n < 100; ++n) {
        const std::string path = base + "ScreenShot" + char('0' + n / 10) + char('0' + n % 10) + ".png";
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::symlink_status(path, error);
        if (status.type() == std::filesystem::file_type::not_found)
            return path;
    }
    return std::string();
}

bool saveFramebufferImage(const GLEntryPoints& gl, int width, int height, const char* path)
{
    if (!isReadableFrameSize(width, height) || !path) {
        errno = EINVAL;
        return false;
    }
    uint8_t* pixels = new (std::nothrow) uint8_t[static_cast<size_t>(width) * height * 3];
    if (!pixels) {
        errno = ENOMEM;
        return false;
    }
    ImageData image;
    image.setPixels(pixels, width, height, PIXEL_RGB8, true, false);
    return readFramebufferRGB(gl, width, height, image.pixels) && image.writeImageFile(path, true, 75);
}
