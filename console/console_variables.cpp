// ConsoleVariables (see console_variables.h) on the settings store of framework/.
#include "console/console_variables.h"

#include "framework/settings_store.h"
#include "framework/text_string.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <string>
#include <strings.h>

int ConsoleVariables::parseInteger(const char* text)
{
    // atoi's reading, without its undefined result on overflow.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
        ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') {
        negative = *p == '-';
        ++p;
    }
    int64_t value = 0;
    while (*p >= '0' && *p <= '9') {
        // Digits stop being added once value exceeds 2^31, so it stays below about 2.2e10 and
        // cannot overflow 64 bits. The remaining digits are still passed over. "99999999999" stops
        // at 9999999999 and is clamped to 2147483647.
        if (value <= static_cast<int64_t>(INT32_MAX) + 1)
            value = value * 10 + (*p - '0');
        ++p;
    }
    if (negative)
        value = -value;
    if (value > INT32_MAX)
        return INT32_MAX;
    if (value < INT32_MIN)
        return INT32_MIN;
    return static_cast<int>(value);
}

void ConsoleVariables::setInteger(const char* name, const char* valueText)
{
    // Loading just before the change keeps the other stored values when the file is written back.
    // The file is saved only if the store accepts the write.
    SettingsStore store;
    store.load();
    if (store.writeInt(name, parseInteger(valueText)))
        store.save();
}

void ConsoleVariables::setString(const char* name, const char* valueText)
{
    // There are no escapes, so a value cannot contain a double quote: "a b" followed by more text
    // stores a b, and an unclosed "abc stores abc.
    const char* start = valueText[0] == '"' ? valueText + 1 : valueText;
    const char* end = std::strchr(start, '"');
    const std::string text = end ? std::string(start, end) : std::string(start);
    SettingsStore store;
    store.load();
    if (store.writeString(name, text.c_str()))
        store.save();
}

void ConsoleVariables::removeValue(const char* name)
{
    SettingsStore store;
    store.load();
    if (store.removeValue(name))
        store.save();
}

void ConsoleVariables::listValues(TextString* out)
{
    SettingsStore store;
    store.load();
    // Sorting works on a local copy and leaves the store's own order alone.
    std::vector<SettingsEntry> entries = store.entries();
    std::stable_sort(entries.begin(), entries.end(), [](const SettingsEntry& a, const SettingsEntry& b) {
        return strcasecmp(a.name.c_str(), b.name.c_str()) < 0;
    });
    size_t longest = 0;
    for (const SettingsEntry& entry : entries)
        longest = std::max(longest, entry.name.size());

    std::string line;
    for (const SettingsEntry& entry : entries) {
        line = entry.name;
        // With a longest name of 6 characters, a name of 3 gets 4 spaces and the longest gets 1.
        // The subtraction cannot wrap, because longest is the maximum of these sizes.
        line.append(longest + 1 - entry.name.size(), ' ');
        if (entry.type == SettingsType::INTEGER)
            line += std::to_string(entry.integer);
        else if (entry.type == SettingsType::STRING)
            line += "\"" + entry.text + "\"";
        line += "\r\n";
        out->append(line.c_str());
    }
}
