// JSON text (see json_text.h): the separators and indent of nesting, and the escaping of
// strings with a check of their UTF-8.
#include "batch/json_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "framework/utf8.h"

// Writes JSON directly into a string while a stack holds one flag for each open object or array,
// telling whether it is still empty. Every value first passes through startValue, which uses that
// flag to choose the separator and then writes the key; close uses it to keep empty brackets on
// one line. Begin and end calls must pair up, as close pops the stack without checking its bracket
// or depth. Keys and string values share the escaping below.
void appendJsonString(std::string& out, const std::string& value)
{
    out += '"';
    for (size_t i = 0; i < value.size();) {
        const unsigned char c = static_cast<unsigned char>(value[i]);
        if (c >= 0x80) {
            const size_t length = utf8SequenceLength(value, i);
            // A bad byte is replaced alone and the scan resumes at the next one, so one stray byte
            // does not swallow valid text after it.
            if (length == 0) {
                out += "\\ufffd";
                ++i;
            } else {
                out.append(value, i, length);
                i += length;
            }
            continue;
        }
        ++i;
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default:
            if (c < 0x20 || c == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                out += escaped;
            } else {
                out += static_cast<char>(c);
            }
        }
    }
    out += '"';
}

// At the top level the stack is empty and no separator is written. An object holding n = 3 and an
// empty array a comes out as {, a line with "n": 3 and a comma, a line with "a": [], and }.
void JsonText::startValue(const char* key)
{
    if (!empty_.empty()) {
        out_ += empty_.back() ? "\n" : ",\n";
        empty_.back() = false;
        out_.append(2 * empty_.size(), ' ');
    }
    if (key) {
        appendJsonString(out_, key);
        out_ += ": ";
    }
}

void JsonText::close(char bracket)
{
    const bool wasEmpty = empty_.back();
    // Popped before the indent is written, so the bracket lines up with the line that opened it.
    empty_.pop_back();
    if (!wasEmpty) {
        out_ += '\n';
        out_.append(2 * empty_.size(), ' ');
    }
    out_ += bracket;
    if (empty_.empty())
        out_ += '\n';
}

void JsonText::beginObject(const char* key)
{
    startValue(key);
    out_ += '{';
    empty_.push_back(true);
}

void JsonText::endObject() { close('}'); }

void JsonText::beginArray(const char* key)
{
    startValue(key);
    out_ += '[';
    empty_.push_back(true);
}

void JsonText::endArray() { close(']'); }

void JsonText::string(const char* key, const std::string& value)
{
    startValue(key);
    appendJsonString(out_, value);
}

void JsonText::number(const char* key, double value, int decimals)
{
    startValue(key);
    // JSON has no notation for NaN or infinity. The key is already written, so null completes the
    // member.
    if (!std::isfinite(value)) {
        out_ += "null";
        return;
    }
    char text[64];
    std::snprintf(text, sizeof text, "%.*f", decimals, value);
    out_ += text;
}

void JsonText::integer(const char* key, long long value)
{
    startValue(key);
    out_ += std::to_string(value);
}

void JsonText::boolean(const char* key, bool value)
{
    startValue(key);
    out_ += value ? "true" : "false";
}

void JsonText::null(const char* key)
{
    startValue(key);
    out_ += "null";
}
