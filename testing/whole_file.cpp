// Whole-file reads and writes through C streams (see whole_file.h).
#include "testing/whole_file.h"

#include <cstdio>

namespace fixtures {

namespace {

template <typename Container>
Container readWhole(const std::string& path)
{
    Container whole;
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return whole;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        whole.insert(whole.end(), chunk, chunk + n);
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? Container() : whole;
}

}  // namespace

std::vector<uint8_t> readFile(const std::string& path) { return readWhole<std::vector<uint8_t>>(path); }

std::string readText(const std::string& path) { return readWhole<std::string>(path); }

bool writeFile(const std::string& path, const void* data, size_t size)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool written = size == 0 || std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && written;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    return writeFile(path, bytes.data(), bytes.size());
}

bool writeFile(const std::string& path, const std::string& text) { return writeFile(path, text.data(), text.size()); }

}  // namespace fixtures
