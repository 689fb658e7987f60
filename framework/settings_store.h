// SettingsStore: the program's persistent values, kept by name in the settings file
// (settings_file.h). Integers are 32-bit signed, strings are text; names compare without
// regard to case. One load() reads the file, one save() replaces it atomically; every value
// the file holds survives a load and save, whether this program knows its name or not.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class TextString;

enum class SettingsType { INTEGER, STRING, OTHER };

// One stored value as listed by SettingsStore::entries(). An integer outside the 32-bit
// range still lists as INTEGER with its full value; OTHER is any other kind of value a
// hand-edited file may hold (floats, booleans, arrays, tables).
struct SettingsEntry {
    std::string name;
    SettingsType type;
    int64_t integer;
    std::string text;
};

// Typical use, reading:   SettingsStore s; s.load(); s.readInt("Width", &width);
//              writing:   SettingsStore s; s.load(); s.writeInt("Width", w); …; s.save();
// Writers load first so that the values others stored are kept. A store that found no
// usable file reads nothing (every destination keeps its default).
class SettingsStore {
public:
    // Works on settingsFilePath(), fixed at construction.
    SettingsStore();
    // Works on the given file (tests, tools).
    explicit SettingsStore(const std::string& path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // Reads the file, replacing what the store held. A missing file gives an empty store
    // and true. A file that cannot be read or parsed gives an empty store and false, and
    // one line on standard error naming the file (with line and column for a parse error);
    // the next save() then moves that file aside to settings.toml.bad first. Temporary
    // files of saves that were killed before they finished are removed.
    bool load();

    // Reads an integer into value. False, with value unchanged, when the name is missing,
    // holds another kind of value, or holds an integer outside the 32-bit range.
    bool readInt(const char* name, int32_t* value) const;
    bool readInt(const char* name, uint32_t* value) const;  // same 32 bits, read unsigned
    // Flags: any non-zero integer is true.
    bool readFlag(const char* name, bool* value) const;
    bool readString(const char* name, TextString* value) const;

    // Set a value in memory; save() stores them. An existing name keeps its stored
    // spelling (other spellings of the same name are dropped). writeString refuses (false)
    // a name or text that is not valid UTF-8, which the file could not hold.
    bool writeInt(const char* name, int32_t value);
    bool writeString(const char* name, const char* text);
    // Removes every value of that name; false when there was none.
    bool removeValue(const char* name);

    // Replaces the file atomically with what is on disk now and what this store changed
    // since its load (values written or removed): under a lock beside the file
    // (SettingsFileLock), the file is read again and this store's changes are put into it,
    // so that values another instance saved meanwhile stay. The store then holds the file's
    // values. False when the location cannot be written (no HOME, read-only folder, full
    // disk, …): the values are then lost, with one warning on standard error per process.
    bool save();

    // The values in the file's order of names (byte order).
    std::vector<SettingsEntry> entries() const;
    const std::string& path() const { return path_; }

    // The largest settings file that is read; a larger one counts as damaged.
    static const size_t MAX_FILE_BYTES = 4 * 1024 * 1024;

private:
    struct Values;
    std::string path_;
    std::unique_ptr<Values> values_;
    bool damaged_ = false;  // the file on disk could not be used and must be kept aside
};
