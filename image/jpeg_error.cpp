// libjpeg error handlers that return control to the caller (see jpeg_error.h).
#include "image/jpeg_error.h"

#include <jerror.h>

namespace {
void onError(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void onMessage(j_common_ptr info, int level)
{
    // A negative level is a warning; running out of data mid-scan would leave grey rows.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF)
        std::longjmp(reinterpret_cast<JpegErrorManager*>(info->err)->jump, 1);
}

void onOutput(j_common_ptr) {}
} // namespace

jpeg_error_mgr* installJpegErrorManager(JpegErrorManager& manager)
{
    jpeg_error_mgr* base = jpeg_std_error(&manager.base);
    base->error_exit = onError;
    base->emit_message = onMessage;
    base->output_message = onOutput;
    return base;
}
