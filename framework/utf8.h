// Checking UTF-8: the settings file holds nothing else, and the JSON report writes what is
// not well-formed as U+FFFD.
#pragma once

#include <cstddef>
#include <string_view>

// The length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when it is not one:
// a stray continuation byte, a sequence cut short, an overlong form, a surrogate or a code
// point past U+10FFFF. i must lie within s.
size_t utf8SequenceLength(std::string_view s, size_t i);

// Whether the whole text is well-formed UTF-8.
bool isValidUtf8(std::string_view s);
