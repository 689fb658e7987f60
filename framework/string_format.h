// printf-style formatting appended to a std::string, whatever the length of the result; for
// reports and documents built in memory before they are written whole.
#pragma once

#include <string>

void appendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));
