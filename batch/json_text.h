// JsonText: JSON written as text, for reports other programs read (CI dashboards): objects and
// arrays nested to any depth, members and elements separated as JSON wants, two spaces of
// indent per level. Strings are escaped ("\"", "\\", control characters as \u00XX) and bytes
// that are not UTF-8 become U+FFFD, so any text the program holds (a driver's name, a CPU
// model) gives valid JSON; numbers that are not finite become null.
#pragma once

#include <string>
#include <vector>

class JsonText {
public:
    // key: the member's name inside an object; null for an element of an array (or the top).
    void beginObject(const char* key = nullptr);
    void endObject();
    void beginArray(const char* key = nullptr);
    void endArray();
    void string(const char* key, const std::string& value);
    // decimals: digits after the point.
    void number(const char* key, double value, int decimals = 3);
    void integer(const char* key, long long value);
    void boolean(const char* key, bool value);
    void null(const char* key);

    // The text so far, ended by a line feed once every object and array is closed.
    const std::string& text() const { return out_; }

private:
    void startValue(const char* key);
    void close(char bracket);
    std::string out_;
    std::vector<bool> empty_;  // per open object or array: nothing in it yet
};

// value as a JSON string literal, quotes included, appended to out.
void appendJsonString(std::string& out, const std::string& value);
