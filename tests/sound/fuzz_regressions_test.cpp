// Ogg files the fuzz target led to, kept as ordinary tests: chains whose later link has
// damaged headers. Mapping such a chain at open time failed inside vorbisfile, which then
// leaked the headers of the links before it and refused the whole file; read as a stream,
// the links before the damage play (the sanitizer build of the suite checks for leaks).
#include "sound/sound_decoder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/sound/sound_fixtures.h"
#include "tests/support/test_support.h"

using namespace soundtest;
using testsupport::ScratchDir;
using testsupport::writeFile;

namespace {

std::vector<uint8_t> decodeAll(const std::string& path, bool* opened)
{
    SoundDecoder decoder;
    *opened = decoder.open(path.c_str());
    uint8_t* block = nullptr;
    const int n = decoder.read(&block, -1);
    std::vector<uint8_t> bytes(block, block + (n > 0 ? n : 0));
    std::free(block);
    return bytes;
}

// The first page of the link breaks its checksum: the page is dropped as damaged, so the
// link's identification header is missing.
std::vector<uint8_t> withoutFirstHeader(std::vector<uint8_t> link)
{
    const size_t segments = link[26];
    link[27 + segments + 3] ^= 0x55;  // inside "\x01vorbis"
    return link;
}

std::vector<uint8_t> join(const std::vector<std::vector<uint8_t>>& links)
{
    std::vector<uint8_t> all;
    for (const std::vector<uint8_t>& l : links)
        all.insert(all.end(), l.begin(), l.end());
    return all;
}

}  // namespace

TEST(SoundFuzzRegressions, ChainWithADamagedLaterLinkPlaysTheLinksBeforeIt)
{
    const std::vector<uint8_t> first = oggFile(sineTone(8000, 44100, {440.0, 660.0}), 2, 44100);
    const std::vector<uint8_t> sameFormat = oggFile(sineTone(4000, 44100, {500.0, 500.0}), 2, 44100);
    const std::vector<uint8_t> otherFormat = oggFile(sineTone(3000, 22050, {300.0}), 1, 22050);
    const std::vector<uint8_t> damaged = withoutFirstHeader(oggFile(sineTone(2000, 11025, {250.0}), 1, 11025));

    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        std::vector<uint8_t> plays;  // a file whose decoding is what must come out
    };
    const Case cases[] = {
        {"second link damaged", join({first, damaged}), first},
        {"third link damaged after one of the same format", join({first, sameFormat, damaged}),
         join({first, sameFormat})},
        {"third link damaged after one of another format", join({first, otherFormat, damaged}), first},
    };
    ScratchDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = dir.file("chain.ogg");
        const std::string expectedPath = dir.file("expected.ogg");
        ASSERT_TRUE(writeFile(path, c.file));
        ASSERT_TRUE(writeFile(expectedPath, c.plays));
        bool opened = false, expectedOpened = false;
        const std::vector<uint8_t> pcm = decodeAll(path, &opened);
        const std::vector<uint8_t> expected = decodeAll(expectedPath, &expectedOpened);
        ASSERT_TRUE(expectedOpened);
        EXPECT_TRUE(opened);
        EXPECT_FALSE(expected.empty());
        EXPECT_EQ(pcm, expected);
    }
}
