// ConsoleHistory: the lines entered in the console, walked with Up and Down, kept for the
// run and across runs in a small text file (one line each, the last 100). The file is
// replaced whole on every change and read defensively: a damaged or huge file never
// breaks the console, it only gives fewer lines.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "console/console_window.h"

class ConsoleHistory {
public:
    static const int MAX_LINES = 100;
    // What the console's input line holds.
    static const size_t MAX_LINE_BYTES = ConsoleWindow::INPUT_CAPACITY - 1;
    static const size_t MAX_FILE_BYTES = 1024 * 1024;  // a larger file is not read

    // A history of this run only (no file).
    ConsoleHistory() = default;
    // A history kept in the file at path (nothing is read before load()).
    explicit ConsoleHistory(std::string path) : path_(std::move(path)) {}

    // $XDG_STATE_HOME/<folder>/console_history (an absolute XDG_STATE_HOME only), else
    // $HOME/.local/state/<folder>/console_history, with the settings' folder
    // (settingsFolderName, "Quorl"); empty when neither gives a location.
    static std::string defaultPath();

    // Reads the file, replacing the lines held. A missing file gives no lines; a file that
    // cannot be used gives no lines and one line on standard error. Lines that the input
    // could not hold (too long, control characters) are skipped.
    void load();
    // A line entered: kept unless empty or the same as the newest one, the oldest beyond
    // 100 dropped, the file written. The walk starts again below the newest line.
    void add(const char* line);
    // One step of the walk: −1 (Up) to the next older line, +1 (Down) to the next newer one,
    // past the newest back to the line that was being edited when the walk began (current
    // is that line while the walk is below the newest). Null when there is nowhere to go.
    const char* recall(int step, const char* current);

    const std::vector<std::string>& lines() const { return lines_; }
    const std::string& path() const { return path_; }

private:
    void save();

    std::string path_;
    std::vector<std::string> lines_;
    size_t walk_ = 0;  // index of the line shown; lines_.size() means the line being edited
    std::string edited_;
    bool warned_ = false;  // a failed write is said once
};
