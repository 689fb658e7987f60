// Whole files as bytes or text: read in one call, written in one call. Used by the tests,
// the fuzz targets and seeds, the benchmarks and the content generator; the system's own
// readers check and stream their files instead.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace fixtures {

// The file's bytes; empty when it cannot be opened or read.
std::vector<uint8_t> readFile(const std::string& path);
// The file's bytes as a string; empty when it cannot be opened or read.
std::string readText(const std::string& path);
// Everything left in an open stream (a file or a pipe); empty on a read error.
std::vector<uint8_t> readStream(FILE* stream);
// Replaces the file with the bytes; false when it cannot be written whole.
bool writeFile(const std::string& path, const void* data, size_t size);
bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes);
bool writeFile(const std::string& path, const std::string& text);

}  // namespace fixtures
