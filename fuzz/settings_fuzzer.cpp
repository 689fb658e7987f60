// Fuzz target for the settings file: the input is the file. A file that loads must keep
// every value through changes and a save (a second store reads back exactly what the first
// held, and saving that again writes the same bytes); a file that does not load must be
// kept aside byte for byte when the store next saves.
#include <cstring>
#include <string>
#include <vector>

#include "framework/settings_store.h"
#include "framework/text_string.h"
#include "fuzz/fuzz_support.h"
#include "testing/whole_file.h"

namespace {

bool sameEntries(const std::vector<SettingsEntry>& a, const std::vector<SettingsEntry>& b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i].name != b[i].name || a[i].type != b[i].type)
            return false;
        if (a[i].type == SettingsType::INTEGER && a[i].integer != b[i].integer)
            return false;
        if (a[i].type == SettingsType::STRING && a[i].text != b[i].text)
            return false;
    }
    return true;
}

// Every listed value reads back through the typed readers.
void checkReaders(const SettingsStore& store)
{
    for (const SettingsEntry& e : store.entries()) {
        int32_t number = 12345;
        const bool inRange = e.integer >= INT32_MIN && e.integer <= INT32_MAX;
        FUZZ_CHECK(store.readInt(e.name.c_str(), &number) == (e.type == SettingsType::INTEGER && inRange) ||
                   e.name.find('\0') != std::string::npos);
        TextString text;
        if (store.readString(e.name.c_str(), &text) && e.type == SettingsType::STRING &&
            e.name.find('\0') == std::string::npos)
            FUZZ_CHECK(std::strncmp(text.c_str(), e.text.c_str(), e.text.size() + 1) == 0 ||
                       e.text.find('\0') != std::string::npos);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzzsupport::clearScratch();
    const std::string path = fuzzsupport::scratchFile("settings.toml");
    FUZZ_CHECK(fuzzsupport::writeFile(path, data, size));

    SettingsStore store(path);
    if (!store.load()) {
        FUZZ_CHECK(store.entries().empty());
        FUZZ_CHECK(store.writeInt("Width", 640));
        FUZZ_CHECK(store.save());
        FUZZ_CHECK(fixtures::readText(path + ".bad") == std::string(reinterpret_cast<const char*>(data), size));
        SettingsStore fresh(path);
        FUZZ_CHECK(fresh.load());
        FUZZ_CHECK(sameEntries(fresh.entries(), store.entries()));
        return 0;
    }
    checkReaders(store);

    // Changes of the kinds the program makes: a new integer, a text with quotes and
    // backslashes, an existing name overwritten in another spelling, one removed.
    const std::vector<SettingsEntry> loaded = store.entries();
    FUZZ_CHECK(store.writeInt("FuzzCount", static_cast<int32_t>(size)));
    FUZZ_CHECK(store.writeString("FuzzText", "a \"quoted\" \\ text\twith\r\nends"));
    if (!loaded.empty()) {
        std::string other = loaded.back().name;
        for (char& c : other)
            c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 32) : c;
        store.writeInt(other.c_str(), -7);
        if (loaded.size() > 1)
            FUZZ_CHECK(store.removeValue(loaded.front().name.c_str()) ||
                       loaded.front().name.find('\0') != std::string::npos);
    }
    checkReaders(store);
    if (!store.save()) {
        // Refused only for names the file format library cannot write back (ones holding an
        // apostrophe, a tab or a line end, given raw or escaped) or for lists of numbers it
        // cannot measure, and the file is untouched.
        const std::string original(reinterpret_cast<const char*>(data), size);
        FUZZ_CHECK(original.find_first_of("'\t\\[") != std::string::npos);
        FUZZ_CHECK(fixtures::readText(path) == original);
        return 0;
    }

    SettingsStore reread(path);
    FUZZ_CHECK(reread.load());
    FUZZ_CHECK(sameEntries(reread.entries(), store.entries()));
    const std::string saved = fixtures::readText(path);
    FUZZ_CHECK(reread.save());
    FUZZ_CHECK(fixtures::readText(path) == saved);
    return 0;
}
