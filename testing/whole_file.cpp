// Whole-file reads and writes through C streams (see whole_file.h).
#include "testing/whole_file.h"

namespace fixtures {

// Reading and writing each rest on one function: the readers end in readStream, and the shorter
// writeFile overloads pass pointer and length to the first. A reader's empty result may mean an
// empty file or a failure.
std::vector<uint8_t> readStream(FILE* stream)
{
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, stream)) > 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    // fread returns 0 at the end and on an error alike; ferror tells them apart, and a partial
    // read is dropped.
    return std::ferror(stream) ? std::vector<uint8_t>() : bytes;
}

std::vector<uint8_t> readFile(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {};
    std::vector<uint8_t> bytes = readStream(f);
    std::fclose(f);
    return bytes;
}

std::string readText(const std::string& path)
{
    const std::vector<uint8_t> bytes = readFile(path);
    return std::string(bytes.begin(), bytes.end());
}

bool writeFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    // Closing comes first so that it happens even after a short write; it also flushes, so a late
    // disk error counts.
    return std::fclose(f) == 0 && written;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return writeFile(path, bytes.data(), bytes.size());
}

bool writeFile(const std::string& path, const std::string& text) { return writeFile(path, text.data(), text.size()); }

}  // namespace fixtures
