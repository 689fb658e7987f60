// Reading the stored DrawPath; a value that names no path keeps the default and says so once.
#include "demo/draw_path_setting.h"

#include <cstdio>
#include <strings.h>

#include "framework/settings_store.h"
#include "framework/text_string.h"

// Settles the draw path by precedence: the run's option, then the stored setting, then batched.
// The setting is tried as a string first and as a number only when no string is read. An unknown
// name leaves the output path untouched.
bool drawPathFromName(const char* name, DrawPath* path)
{
    if (!name)
        return false;
    for (DrawPath candidate : {DrawPath::Batched, DrawPath::Immediate}) {
        if (strcasecmp(name, drawPathName(candidate)) == 0) {
            *path = candidate;
            return true;
        }
    }
    return false;
}

DrawPath chooseDrawPath(const RunOptions& options)
{
    if (options.hasDrawPath)
        return options.drawPath;
    SettingsStore store;
    store.load();
    DrawPath path = DrawPath::Batched;
    TextString text;
    int32_t number = 0;
    // Starts true so that a missing setting gives batched without a message.
    bool understood = true;
    if (store.readString("DrawPath", &text))
        understood = drawPathFromName(text.c_str(), &path);
    else if (store.readInt("DrawPath", &number)) {
        // Any other number, such as 2, counts as not understood and falls back to batched.
        understood = number == 0 || number == 1;
        if (number == 1)
            path = DrawPath::Immediate;
    }
    static bool told = false;
    if (!understood && !told) {
        told = true;
        std::fprintf(stderr,
                     "fogdemo: the stored DrawPath names no draw path (\"batched\", \"immediate\", 0 or 1); "
                     "drawing batched\n");
    }
    return understood ? path : DrawPath::Batched;
}
