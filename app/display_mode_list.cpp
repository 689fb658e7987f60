// DisplayModeList (see display_mode_list.h) and the platform's mode source on
// platform/display_modes.h.
#include "app/display_mode_list.h"

#include "platform/display_modes.h"

#include <cstdlib>

// --- platform source ---

bool PlatformDisplayModeSource::enumerate(int index, DisplayMode* mode)
{
    platform::DisplayModeInfo info;
    // The mode is filled only on success, and its index is left to the caller.
    if (!platform::getDisplayMode(index, &info))
        return false;
    mode->width = info.width;
    mode->height = info.height;
    mode->colorBits = info.bitsPerPixel;
    mode->refreshRate = info.refreshRate;
    return true;
}

// The index is the platform's enumeration number, not a position in the sorted list.
bool PlatformDisplayModeSource::change(int index) { return platform::selectFullscreenMode(index); }

bool PlatformDisplayModeSource::restore() { return platform::restoreDesktopMode(); }

// --- list ---

namespace {

PlatformDisplayModeSource& platformSource()
{
    // Built on first use, so it exists before a list takes a reference to it, even when that list
    // is itself a static object.
    static PlatformDisplayModeSource source;
    return source;
}

// Widened before multiplying: 65536 × 65536 would overflow 32 bits.
int64_t pixelCount(const DisplayMode& mode) { return static_cast<int64_t>(mode.width) * mode.height; }

// One operand is widened first, so the subtraction cannot overflow for far apart values such as
// 2000000000 and −2000000000.
int64_t distance(int32_t a, int32_t b) { return std::llabs(static_cast<int64_t>(a) - b); }

bool sameResolution(const DisplayMode& a, const DisplayMode& b) { return a.width == b.width && a.height == b.height; }

}  // namespace

DisplayModeList::DisplayModeList(DisplayModeSource& source) : source_(source) { enumerateAndSort(); }

DisplayModeList::DisplayModeList() : DisplayModeList(platformSource()) {}

void DisplayModeList::enumerateAndSort()
{
    DisplayMode mode;
    for (int i = 0;; ++i) {
        mode = DisplayMode{0, 0, 0, 0, i};
        if (!source_.enumerate(i, &mode))
            break;
        // Set again after the call, in case the source wrote to the field. This number survives
        // sorting and filtering, and setMode needs it to name the mode to the source.
        mode.index = i;
        modes.add(mode);
    }
    enumeratedCount = modes.count;

    // Bubble passes that swap only on strictly fewer pixels: modes of equal size keep the
    // order the display listed them in, which keepNearestRefresh relies on for its ties.
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int i = 0; i + 1 < modes.count; ++i) {
            if (pixelCount(modes[i + 1]) < pixelCount(modes[i])) {
                const DisplayMode t = modes[i];
                modes[i] = modes[i + 1];
                modes[i + 1] = t;
                swapped = true;
            }
        }
    }
}

void DisplayModeList::filter(int32_t minWidth, int32_t minHeight, int32_t minColorBits, int32_t maxWidth,
                             int32_t maxHeight, int32_t maxColorBits, int32_t minRefresh, int32_t maxRefresh)
{
    int kept = 0;
    for (int i = 0; i < modes.count; ++i) {
        const DisplayMode& m = modes[i];
        if (m.width < minWidth || m.width > maxWidth || m.height < minHeight || m.height > maxHeight ||
            m.colorBits < minColorBits || m.colorBits > maxColorBits || m.refreshRate < minRefresh ||
            m.refreshRate > maxRefresh)
            continue;
        // Compacts in place: kept is never greater than i, so no entry is overwritten before it
        // has been examined.
        modes[kept++] = m;
    }
    modes.count = kept;
}

void DisplayModeList::keepNearestRefresh(int32_t target)
{
    int groupStart = 0;
    while (groupStart < modes.count) {
        int groupEnd = groupStart + 1;  // one past the group's last entry
        int32_t best = modes[groupStart].refreshRate;
        while (groupEnd < modes.count && sameResolution(modes[groupEnd], modes[groupStart])) {
            // Strictly nearer, so a tie keeps the earlier rate. For a target of 70, the rates 60,
            // 75 and 144 lie 10, 5 and 74 away and 75 stays; of 60 and 80, the one listed first
            // stays.
            if (distance(modes[groupEnd].refreshRate, target) < distance(best, target))
                best = modes[groupEnd].refreshRate;
            ++groupEnd;
        }
        // Runs backwards so that a removal does not disturb the positions still to be visited.
        // groupEnd shrinks with each removal, or the next group would start too late.
        for (int i = groupEnd - 1; i >= groupStart; --i) {
            if (modes[i].refreshRate != best) {
                modes.removeAt(i);
                --groupEnd;
            }
        }
        groupStart = groupEnd;
    }
}

bool DisplayModeList::setMode(int32_t width, int32_t height, int32_t colorBits, int32_t refreshRate)
{
    if (modes.count == 0)
        return false;
    // Scores are exact 64-bit sums, so a wild request (say a Width of two billion in the
    // settings) cannot wrap around into a small score and pick an arbitrary mode.
    int64_t bestScore = 2147483647;
    // Stays −1 when every score reaches the starting limit, for example when the width is off by
    // 8388608 or more, as 256 × 8388608 is 2147483648.
    int best = -1;
    for (int i = 0; i < modes.count; ++i) {
        const DisplayMode& m = modes[i];
        // For a request of 1280 × 720 at 32 bits and 60 Hz, 1280 × 800 with the same depth and
        // rate scores 256 × 80 = 20480, while the exact size at 16 bits scores 65536 × 16 =
        // 1048576, so the first wins. Equal scores go to the earlier mode.
        const int64_t score = 65536 * distance(colorBits, m.colorBits) +
                              256 * (distance(width, m.width) + distance(height, m.height)) +
                              distance(refreshRate, m.refreshRate);
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    if (best < 0)
        return false;
    return source_.change(modes[best].index);
}

bool DisplayModeList::restore() { return source_.restore(); }

int DisplayModeList::menuEntryCount() const { return modes.count < MAX_MENU_ENTRIES ? modes.count : MAX_MENU_ENTRIES; }

const DisplayMode* DisplayModeList::menuMode(int commandId) const
{
    const int entry = commandId - FIRST_MENU_COMMAND;
    if (entry < 0 || entry >= menuEntryCount())
        return nullptr;
    // Skips the smallest modes when the list is longer than the menu. With 120 modes, command 201
    // gives entry 21 and command 299 gives entry 119. The pointer refers into the list itself, so
    // it should not be kept across a filter call.
    return &modes[modes.count - menuEntryCount() + entry];
}
