// SettingsBaseline: a part of the program that keeps copies of stored values (the window's
// rectangle and mouse speed, the key bindings) and writes them back later remembers, per
// name, what the store held and what its copy was when it last read or wrote it. A value
// that someone else changed in between (the console's set and rm, another window, another
// instance of the program) then stays, unless the part changed its own copy since: the
// latest change wins, and an unchanged copy never overwrites a newer value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class SettingsStore;

class SettingsBaseline {
public:
    // After a read: the store holds under name what it holds now, and the part's copy is copy.
    void remember(const SettingsStore& store, const char* name, int32_t copy);
    // Sets name to value in the store, unless the stored value was changed elsewhere since it
    // was remembered and value is still the copy remembered: then the other value stays
    // (also at later writes, until the copy changes). A name never remembered is always
    // set. True when value was set.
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
        Value stored;  // what the store held at the last read or write
        int32_t copy;  // the part's copy then
        bool ours;     // false once a value stored elsewhere was kept
    };
    static Value storedValue(const SettingsStore& store, const char* name);
    Entry* find(const char* name);

    std::vector<Entry> entries_;
};
