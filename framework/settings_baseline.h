// SettingsBaseline: the stored values as a part of the program read them into its own
// copies, so that writing those copies back later leaves alone what someone else stored in
// between (the console's set and rm, another window, another instance of the program):
// what was changed behind the part's back is what stays. Relies on SettingsStore.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SettingsStore;

class SettingsBaseline {
public:
    // Remembers what the store holds under name now (an integer, a text, or nothing).
    void remember(const SettingsStore& store, const char* name);
    // Sets name to value in the store, unless its stored value is no longer the one
    // remembered: then someone else's value stays. A name never remembered is always set.
    // Afterwards the store's value is the one remembered. True when value was set.
    bool writeInt(SettingsStore& store, const char* name, int32_t value);

private:
    enum class Kind { NONE, INTEGER, TEXT };
    struct Value {
        Kind kind = Kind::NONE;
        int32_t integer = 0;
        std::string text;
        bool operator==(const Value& o) const { return kind == o.kind && integer == o.integer && text == o.text; }
    };
    struct Entry {
        std::string name;
        Value value;
    };
    static Value storedValue(const SettingsStore& store, const char* name);
    Entry* find(const char* name);

    std::vector<Entry> entries_;
};
