// The console's input history (see console_history.h) in a text file of its own, read and
// replaced through the settings file's helpers (size limit, regular files only, atomic
// replacement).
#include "console/console_history.h"

#include <cstdio>

#include "framework/settings_file.h"

namespace {

// Only what can be typed into the input line comes back: printable text, tabs allowed.
bool usableLine(const std::string& line)
{
    if (line.empty() || line.size() > ConsoleHistory::MAX_LINE_BYTES)
        return false;
    // The cast matters where char is signed: the bytes of UTF-8 letters, 0x80 and above, would
    // otherwise be negative, fall below 0x20 and get the line rejected.
    for (const char c : line)
        if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            return false;
    return true;
}

}  // namespace

std::string ConsoleHistory::defaultPath()
{
    return xdgFilePath("XDG_STATE_HOME", ".local/state",
                       (std::string(settingsFolderName()) + "/console_history").c_str());
}

void ConsoleHistory::load()
{
    // Emptied before anything can fail, so each early return below leaves an empty history with
    // its walk at 0.
    lines_.clear();
    walk_ = 0;
    if (path_.empty())
        return;
    std::string text, error;
    const SettingsFileRead read = readSettingsFile(path_, MAX_FILE_BYTES, &text, &error);
    if (read == SettingsFileRead::FAILED)
        std::fprintf(stderr, "fogdemo: console history not read: %s\n", error.c_str());
    if (read != SettingsFileRead::OK)
        return;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a newline still counts: for "a\nb" the second search finds nothing,
        // end becomes 3, "b" is taken, and start becomes 4, which ends the loop.
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // Without this, lines of a file with CR LF ends would fail usableLine, which refuses
        // control characters.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (usableLine(line))
            lines_.push_back(line);
        start = end + 1;
    }
    // Drops from the front, where the oldest lines are: of 130 lines the first 30 go.
    if (lines_.size() > static_cast<size_t>(MAX_LINES))
        lines_.erase(lines_.begin(), lines_.end() - MAX_LINES);
    walk_ = lines_.size();
}

void ConsoleHistory::add(const char* line)
{
    // Comes before the early return, so entering an empty or repeated line also ends a walk in
    // progress.
    walk_ = lines_.size();
    const std::string entry = line ? line : "";
    if (!usableLine(entry) || (!lines_.empty() && lines_.back() == entry))
        return;
    lines_.push_back(entry);
    // Both load() and add() keep the limit, so there is at most one line too many here.
    if (lines_.size() > static_cast<size_t>(MAX_LINES))
        lines_.erase(lines_.begin());
    walk_ = lines_.size();
    save();
}

const char* ConsoleHistory::recall(int step, const char* current)
{
    if (walk_ > lines_.size())
        walk_ = lines_.size();
    if (step < 0) {
        if (walk_ == 0)
            return nullptr;
        // The draft is saved only on leaving the editing position. On later steps current is a
        // recalled line and would overwrite it.
        if (walk_ == lines_.size())
            edited_ = current ? current : "";
        --walk_;
        // The pointer leads into the stored string, so the caller must use or copy it before the
        // next add() or load().
        return lines_[walk_].c_str();
    }
    if (step > 0 && walk_ < lines_.size()) {
        ++walk_;
        return walk_ == lines_.size() ? edited_.c_str() : lines_[walk_].c_str();
    }
    return nullptr;
}

void ConsoleHistory::save()
{
    if (path_.empty())
        return;
    std::string text;
    for (const std::string& line : lines_) {
        text += line;
        text += '\n';
    }
    std::string error;
    // The history is saved after each new line, so without warned_ an unwritable file would repeat
    // the message every time.
    if (!replaceSettingsFile(path_, text, &error) && !warned_) {
        warned_ = true;
        std::fprintf(stderr, "fogdemo: console history not saved: %s\n", error.c_str());
    }
}
