// SettingsStore (see settings_store.h) on a TOML file parsed and written by toml++, used
// header-only and without exceptions; the file itself is read and replaced by
// settings_file.cpp. toml++ stays inside this file.
#include "framework/settings_store.h"

#include "framework/settings_file.h"
#include "framework/text_string.h"

#include <cstdio>
#include <sstream>
#include <toml++/toml.h>

struct SettingsStore::Values {
    toml::table table;
};

namespace {

char lowerAscii(char c)
{
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (lowerAscii(a[i]) != lowerAscii(b[i]))
            return false;
    }
    return true;
}

// The file is UTF-8 and cannot hold anything else: a text that is not valid UTF-8 would
// make the whole file unreadable next time.
bool isValidUtf8(std::string_view s)
{
    size_t i = 0;
    while (i < s.size()) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        size_t extra;
        uint32_t code;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= s.size())
            return false;
        for (size_t k = 1; k <= extra; ++k) {
            const unsigned char d = static_cast<unsigned char>(s[i + k]);
            if ((d & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (d & 0x3F);
        }
        static const uint32_t SMALLEST[4] = {0, 0x80, 0x800, 0x10000};
        if (code < SMALLEST[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

// The value stored under name: the entry of exactly that spelling if there is one, else
// the first that differs only in case.
const toml::node* findValue(const toml::table& table, const char* name)
{
    if (const toml::node* exact = table.get(name))
        return exact;
    for (auto&& [key, node] : table) {
        if (sameName(key.str(), name))
            return &node;
    }
    return nullptr;
}

// Drops every spelling of name but one and returns the spelling to store under: the
// stored one when the name exists (exact spelling preferred), else name itself.
std::string claimName(toml::table& table, const char* name)
{
    std::string kept;
    std::vector<std::string> others;
    for (auto&& [key, node] : table) {
        (void)node;
        if (!sameName(key.str(), name))
            continue;
        if (kept.empty() || key.str() == name) {
            if (!kept.empty())
                others.push_back(kept);
            kept = std::string(key.str());
        } else {
            others.push_back(std::string(key.str()));
        }
    }
    for (const std::string& other : others)
        table.erase(other);
    return kept.empty() ? std::string(name) : kept;
}

// toml++ parses and prints nested tables recursively, so a small file of deeply dotted
// keys ([a.a.a.…]) would overflow the stack. Every statement (everything up to a line end
// outside brackets) adds at most its dots, brackets and braces to the depth, strings and
// comments aside; a file whose statement exceeds the limit is refused before parsing.
const int MAX_NESTING_PER_STATEMENT = 1000;

bool nestingWithinLimit(std::string_view text, size_t* badLine)
{
    size_t line = 1;
    int open = 0;        // brackets and braces not yet closed
    int nesting = 0;     // dots, brackets and braces of the current statement
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '"' || c == '\'') {
            const bool multiLine = text.compare(i, 3, std::string(3, c)) == 0;
            const size_t quoteLength = multiLine ? 3 : 1;
            size_t j = i + quoteLength;
            while (j < text.size()) {
                if (c == '"' && text[j] == '\\') {
                    j += 2;
                    continue;
                }
                if (text[j] == '\n') {
                    if (!multiLine)
                        break;
                    ++line;
                }
                if (text.compare(j, quoteLength, std::string(quoteLength, c)) == 0)
                    break;
                ++j;
            }
            i = j + quoteLength;
            continue;
        }
        if (c == '#') {
            while (i < text.size() && text[i] != '\n')
                ++i;
            continue;
        }
        if (c == '\n') {
            ++line;
            if (open <= 0)
                nesting = 0;
        } else if (c == '[' || c == '{') {
            ++open;
            ++nesting;
        } else if (c == ']' || c == '}') {
            --open;
        } else if (c == '.') {
            ++nesting;
        }
        if (nesting > MAX_NESTING_PER_STATEMENT) {
            *badLine = line;
            return false;
        }
        ++i;
    }
    return true;
}

// What the store accepts it must be able to write and read back: a tree no deeper than
// this prints as statements well within the limit above. Measured without recursion.
const int MAX_TREE_DEPTH = 400;

bool treeWithinDepth(const toml::table& root)
{
    std::vector<std::pair<const toml::node*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        if (depth > MAX_TREE_DEPTH)
            return false;
        if (const toml::table* table = node->as_table()) {
            for (auto&& [key, child] : *table) {
                (void)key;
                pending.push_back({&child, depth + 1});
            }
        } else if (const toml::array* array = node->as_array()) {
            for (const toml::node& child : *array)
                pending.push_back({&child, depth + 1});
        }
    }
    return true;
}

// A damaged file is reported when it is first met, not again on every later load.
void reportOnce(const std::string& line)
{
    static std::string lastReported;
    if (line == lastReported)
        return;
    lastReported = line;
    std::fprintf(stderr, "%s\n", line.c_str());
}

void warnWritesLost(const std::string& reason)
{
    static bool warned = false;
    if (warned)
        return;
    warned = true;
    std::fprintf(stderr, "fogdemo: settings cannot be saved (%s); changes are lost\n", reason.c_str());
}

} // namespace

SettingsStore::SettingsStore() : SettingsStore(settingsFilePath()) {}

SettingsStore::SettingsStore(const std::string& path) : path_(path), values_(new Values) {}

SettingsStore::~SettingsStore() = default;

bool SettingsStore::load()
{
    values_->table = toml::table();
    damaged_ = false;
    if (path_.empty())
        return true;

    std::string text;
    std::string error;
    const SettingsFileRead read = readSettingsFile(path_, MAX_FILE_BYTES, &text, &error);
    if (read == SettingsFileRead::MISSING)
        return true;
    if (read == SettingsFileRead::FAILED) {
        damaged_ = true;
        reportOnce("fogdemo: settings file unusable, using the defaults: " + error);
        return false;
    }

    size_t badLine = 0;
    if (!nestingWithinLimit(text, &badLine)) {
        damaged_ = true;
        reportOnce("fogdemo: settings file " + path_ + ":" + std::to_string(badLine) +
                   ": keys or values nested too deeply; using the defaults (the next save moves the file aside to " +
                   path_ + ".bad)");
        return false;
    }
    toml::parse_result parsed = toml::parse(text, path_);
    if (!parsed) {
        damaged_ = true;
        const toml::parse_error& failure = parsed.error();
        std::ostringstream line;
        line << "fogdemo: settings file " << path_ << ":" << failure.source().begin.line << ":"
             << failure.source().begin.column << ": " << failure.description()
             << "; using the defaults (the next save moves the file aside to " << path_ << ".bad)";
        reportOnce(line.str());
        return false;
    }
    if (!treeWithinDepth(parsed.table())) {
        damaged_ = true;
        reportOnce("fogdemo: settings file " + path_ + ": tables or arrays nested more than " +
                   std::to_string(MAX_TREE_DEPTH) + " deep; using the defaults (the next save moves the file aside to " +
                   path_ + ".bad)");
        return false;
    }
    values_->table = std::move(parsed).table();
    return true;
}

bool SettingsStore::readInt(const char* name, int32_t* value) const
{
    const toml::node* node = findValue(values_->table, name);
    if (!node || !node->is_integer())
        return false;
    const int64_t stored = node->as_integer()->get();
    if (stored < INT32_MIN || stored > INT32_MAX)
        return false;
    *value = static_cast<int32_t>(stored);
    return true;
}

bool SettingsStore::readInt(const char* name, uint32_t* value) const
{
    int32_t stored;
    if (!readInt(name, &stored))
        return false;
    *value = static_cast<uint32_t>(stored);
    return true;
}

bool SettingsStore::readFlag(const char* name, bool* value) const
{
    int32_t stored;
    if (!readInt(name, &stored))
        return false;
    *value = stored != 0;
    return true;
}

bool SettingsStore::readString(const char* name, TextString* value) const
{
    const toml::node* node = findValue(values_->table, name);
    if (!node || !node->is_string())
        return false;
    value->assign(node->as_string()->get().c_str());
    return true;
}

bool SettingsStore::writeInt(const char* name, int32_t value)
{
    if (!isValidUtf8(name))
        return false;
    const std::string key = claimName(values_->table, name);
    values_->table.insert_or_assign(key, static_cast<int64_t>(value));
    return true;
}

bool SettingsStore::writeString(const char* name, const char* text)
{
    if (!isValidUtf8(name) || !isValidUtf8(text))
        return false;
    const std::string key = claimName(values_->table, name);
    values_->table.insert_or_assign(key, std::string(text));
    return true;
}

bool SettingsStore::removeValue(const char* name)
{
    std::vector<std::string> matches;
    for (auto&& [key, node] : values_->table) {
        (void)node;
        if (sameName(key.str(), name))
            matches.push_back(std::string(key.str()));
    }
    for (const std::string& key : matches)
        values_->table.erase(key);
    return !matches.empty();
}

bool SettingsStore::save()
{
    if (path_.empty()) {
        warnWritesLost("neither XDG_CONFIG_HOME nor HOME is set");
        return false;
    }
    std::string error;
    if (damaged_) {
        std::string movedTo;
        if (!moveSettingsFileAside(path_, &movedTo, &error)) {
            warnWritesLost(error);
            return false;
        }
        if (!movedTo.empty())
            std::fprintf(stderr, "fogdemo: the unusable settings file was kept as %s\n", movedTo.c_str());
        damaged_ = false;
    }

    std::ostringstream text;
    text << "# fogdemo settings, rewritten by the program on every change (comments are not kept).\n";
    text << toml::toml_formatter{values_->table};
    std::string contents = text.str();
    if (contents.back() != '\n')
        contents += '\n';

    if (!replaceSettingsFile(path_, contents, &error)) {
        warnWritesLost(error);
        return false;
    }
    return true;
}

std::vector<SettingsEntry> SettingsStore::entries() const
{
    std::vector<SettingsEntry> list;
    for (auto&& [key, node] : values_->table) {
        SettingsEntry entry{std::string(key.str()), SettingsType::OTHER, 0, std::string()};
        if (node.is_integer()) {
            entry.type = SettingsType::INTEGER;
            entry.integer = node.as_integer()->get();
        } else if (node.is_string()) {
            entry.type = SettingsType::STRING;
            entry.text = node.as_string()->get();
        }
        list.push_back(std::move(entry));
    }
    return list;
}
