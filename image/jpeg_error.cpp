// libjpeg error handlers that return control to the caller (see jpeg_error.h).
#include "image/jpeg_error.h"

#include <jerror.h>

namespace {
void onError(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1); }

// Warnings after which libjpeg goes on with rows of grey or garbage: the file ran out, its
// entropy data stopped or went wrong, or its scans do not fit together. The picture would
// be a made-up one, so the file is refused. Harmless warnings (stray bytes between
// markers, unknown JFIF versions or Adobe transforms) are let through.
bool damagesPixels(int code)
{
    switch (code) {
    case JWRN_JPEG_EOF:
    case JWRN_HIT_MARKER:
    case JWRN_HUFF_BAD_CODE:
    case JWRN_ARITH_BAD_CODE:
    case JWRN_MUST_RESYNC:
    case JWRN_BOGUS_PROGRESSION: return true;
    default: return false;
    }
}

void onMessage(j_common_ptr info, int level)
{
    // A negative level is a warning.
    if (level < 0 && damagesPixels(info->err->msg_code))
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void onOutput(j_common_ptr) {}
}  // namespace

jpeg_error_mgr* installJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_error_mgr* base = jpeg_std_error(&manager.base);
    base->error_exit = onError;
    base->emit_message = onMessage;
    base->output_message = onOutput;
    return base;
}
