// DisplayModeList: the full-screen modes of the primary display, reduced to one entry per
// resolution, and the choice of the mode nearest to a request. The modes come from a
// DisplayModeSource: the platform's display in the program, a table in tests.
#pragma once

#include "framework/grow_array.h"

#include <cstdint>

struct DisplayMode {
    int32_t width;
    int32_t height;
    int32_t colorBits;
    int32_t refreshRate;  // Hz
    int32_t index;        // enumeration index at the source
};

class DisplayModeSource {
public:
    virtual ~DisplayModeSource() = default;
    // Mode number index (0, 1, 2, …) in mode (its index field is set by the caller); false
    // past the last mode.
    virtual bool enumerate(int index, DisplayMode* mode) = 0;
    // Makes enumerated mode number index the full-screen mode; true when it can be used.
    virtual bool change(int index) = 0;
    // Returns the display to the desktop mode; true when it did (or already was there).
    virtual bool restore() = 0;
};

// The display of the running system (platform/display_modes.h).
class PlatformDisplayModeSource : public DisplayModeSource {
public:
    bool enumerate(int index, DisplayMode* mode) override;
    bool change(int index) override;
    bool restore() override;
};

class DisplayModeList {
public:
    // Enumerates the source and sorts the modes by pixel count (a stable sort, so modes of
    // one size keep their enumeration order). The source must outlive the list.
    explicit DisplayModeList(DisplayModeSource& source);
    // On the platform's display.
    DisplayModeList();
    DisplayModeList(const DisplayModeList&) = delete;
    DisplayModeList& operator=(const DisplayModeList&) = delete;

    GrowArray<DisplayMode> modes;
    int32_t enumeratedCount = 0;  // modes the source listed before any filtering

    // Keeps the modes whose four values all lie within their inclusive ranges, in order.
    void filter(int32_t minWidth, int32_t minHeight, int32_t minColorBits, int32_t maxWidth, int32_t maxHeight,
                int32_t maxColorBits, int32_t minRefresh, int32_t maxRefresh);
    // Per run of neighbouring modes of one resolution keeps the refresh rate nearest to
    // target (the earlier one among equally near rates) and every entry that has it.
    void keepNearestRefresh(int32_t target);
    // Sets the listed mode nearest to the request: colour bits weigh most, then the sum of
    // the width and height differences, then the refresh difference. False when the list
    // is empty, no mode is near enough, or the source refuses the mode.
    bool setMode(int32_t width, int32_t height, int32_t colorBits, int32_t refreshRate);
    bool restore();

    // The resolution menu: command ids 201 … 299, never more than 99 entries, so they stay
    // clear of the Preferences commands from 300 on. A longer list offers its 99 largest
    // modes, still in list order.
    static const int FIRST_MENU_COMMAND = 201;
    static const int MAX_MENU_ENTRIES = 99;
    int menuEntryCount() const;
    // The mode of a resolution command, or null when the id is not one of this list's.
    const DisplayMode* menuMode(int commandId) const;

private:
    DisplayModeSource& source_;
    void enumerateAndSort();
};
