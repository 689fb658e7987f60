// JPEG files through libjpeg (see jpeg_file.h); an error ends the encoding, not the process.
#include "testing/jpeg_file.h"

#include <csetjmp>
#include <cstdlib>

namespace fixtures {

namespace {

// Compresses samples in memory with libjpeg and turns its fatal errors into an empty result.
// libjpeg's error_exit handler must not return, so jpegFailed jumps back to the setjmp in
// jpegFile, which releases the compressor and the buffer. Settings go in as defaults first, then
// the overrides from JpegCoding, then the start of compression.
struct JpegFailure {
    // Has to stay the first member: jpegFailed casts libjpeg's pointer to it back to the whole
    // JpegFailure.
    jpeg_error_mgr base;
    jmp_buf jump;
};

void jpegFailed(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegFailure*>(info->err)->jump, 1); }

}  // namespace

std::vector<uint8_t> jpegFile(int width, int height, int components, J_COLOR_SPACE space,
                              const std::vector<uint8_t>& samples, const JpegCoding& coding)
{
    if (samples.size() < static_cast<size_t>(width) * height * components)
        return {};
    jpeg_compress_struct info;
    JpegFailure failure;
    info.err = jpeg_std_error(&failure.base);
    failure.base.error_exit = jpegFailed;
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    if (setjmp(failure.jump)) {
        jpeg_destroy_compress(&info);
        std::free(buffer);
        return {};
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, coding.quality, TRUE);
    // Resets the sampling factors and the marker flags, so it comes before the Adobe and chroma
    // overrides.
    if (coding.stored != JCS_UNKNOWN)
        jpeg_set_colorspace(&info, coding.stored);
    if (!coding.adobeMarker)
        info.write_Adobe_marker = FALSE;
    if (coding.progressive)
        jpeg_simple_progression(&info);
    // Replaces the progressive script when both are asked for. libjpeg keeps the pointer, so the
    // scans must live until the encoding ends.
    if (!coding.scans.empty()) {
        info.scan_info = coding.scans.data();
        info.num_scans = static_cast<int>(coding.scans.size());
    }
    info.arith_code = coding.arithmetic ? TRUE : FALSE;
    info.restart_in_rows = coding.restartRows;
    if (coding.fullChroma)
        for (int i = 0; i < info.num_components; ++i)
            info.comp_info[i].h_samp_factor = info.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&info, TRUE);
    for (int y = 0; y < height; ++y) {
        JSAMPROW row = const_cast<uint8_t*>(samples.data()) + static_cast<size_t>(y) * width * components;
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // The size is final only after jpeg_finish_compress; the buffer comes from malloc and is freed
    // once copied.
    std::vector<uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    return out;
}

}  // namespace fixtures
