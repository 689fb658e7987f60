// Screenshot names and frame-buffer capture. A name counts as taken when anything exists
// under it — even a file we cannot read, or a dangling link — so nothing is overwritten.
#include "opengl/screenshot.h"

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "image/image_data.h"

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
    if (width <= 0 || height <= 0 || width > MAX_IMAGE_SIDE || height > MAX_IMAGE_SIDE || !path)
        return false;
    const size_t rowBytes = static_cast<size_t>(width) * 3;
    const size_t bytes = rowBytes * static_cast<size_t>(height);
    uint8_t* readBack = new uint8_t[bytes];
    gl.glPixelStorei(GL_PACK_ALIGNMENT, 1);
    gl.glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, readBack);
    // GL's rows start at the bottom; the image's at the top.
    uint8_t* pixels = new uint8_t[bytes];
    for (int row = 0; row < height; ++row)
        std::memcpy(pixels + row * rowBytes, readBack + (height - 1 - row) * rowBytes, rowBytes);
    delete[] readBack;
    ImageData image;
    image.setPixels(pixels, width, height, PIXEL_RGB8, true, false);
    return image.writeImageFile(path, true, 75);
}
