// Reading the stored DrawPath; a value that names no path keeps the default and says so once.
#include "demo/draw_path_setting.h"

#include "demo/stored_choice.h"

namespace {

// In the order of the stored numbers: 0 batched, 1 immediate.
const DrawPath PATHS[] = {DrawPath::Batched, DrawPath::Immediate};
const char* const NAMES[] = {drawPathName(PATHS[0]), drawPathName(PATHS[1])};

}  // namespace

DrawPath chooseDrawPath(const RunOptions& options)
{
    if (options.hasDrawPath)
        return options.drawPath;
    return PATHS[readStoredChoice("DrawPath", NAMES, 2, "draw path")];
}
