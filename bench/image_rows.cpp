// The image rows: S3TC decompression against libsquish, the TGA, BMP, PNG and JPEG decoders
// against stb_image, and the mip chain against stb_image_resize level by level.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <benchmark/benchmark.h>
#include <squish.h>

#include "bench/bench_row.h"
#include "bench/peer_stb.h"
#include "image/image_data.h"

namespace bench {

// Made on the first call and kept, so rows that need the same picture share it. The reference
// stays valid as long as the Inputs object.
const Picture& Inputs::rgb()
{
    if (!rgb_)
        rgb_.reset(new Picture(makePicture(1024, 1024, 3)));
    return *rgb_;
}

const Picture& Inputs::rgba()
{
    if (!rgba_)
        rgba_.reset(new Picture(makePicture(1024, 1024, 4)));
    return *rgba_;
}

namespace {

// --- S3TC ---

class DxtRow : public Row {
public:
    DxtRow(Inputs& inputs, int format) : inputs_(inputs), format_(format)
    {
        // Formats other than DXT1 and DXT3 are taken as DXT5, here and in the name below, so the
        // constructor must be given one of the three.
        squishFlags_ = format == PIXEL_DXT1 ? squish::kDxt1 : format == PIXEL_DXT3 ? squish::kDxt3 : squish::kDxt5;
        const char* n = format == PIXEL_DXT1 ? "DXT1" : format == PIXEL_DXT3 ? "DXT3" : "DXT5";
        std::snprintf(name_, sizeof name_, "%s decompress 1024x1024, all levels", n);
        std::snprintf(key_, sizeof key_, "%s_decompress", n);
    }
    const char* name() const override { return name_; }
    const char* key() const override { return key_; }
    const char* peerName() const override { return "libsquish"; }

    bool prepare() override
    {
        // Transparent texels in the DXT1 input give blocks of the three-colour mode too.
        blocks_ = compressChain(inputs_.rgba(), squishFlags_);
        ImageData probe;
        probe.setPixels(blocks_.data(), 1024, 1024, format_, false, true);
        // Taken while the probe still describes the compressed chain, before decompress below
        // changes it. This is the size of the buffer the peer fills.
        peerBytes_ = probe.getSize(0, probe.levelCount, PIXEL_RGBA8);
        // The size is compared first, so decompress does not run on a chain of the wrong length. A
        // successful trial here is also why runOurs can ignore the result.
        if (probe.getSize(0, probe.levelCount) != blocks_.size() || !probe.decompress()) {
            std::fprintf(stderr, "%s: the compressed chain is not what decompress expects\n", name_);
            return false;
        }
        return true;
    }

    double runOurs() override
    {
        // A new image for each run, because the last one has already been decompressed. Pointing
        // it at the blocks stays outside the clock.
        ImageData image;
        image.setPixels(blocks_.data(), 1024, 1024, format_, false, true);
        const double t = timeIt([&] { image.decompress(); });
        // Makes the result count as used, so the compiler cannot drop the work that was timed.
        benchmark::DoNotOptimize(image.pixels);
        return t;
    }

    double runPeer() override
    {
        uint8_t* out = nullptr;
        const double t = timeIt([&] {
            // The allocation is part of the timed work, the delete[] is not.
            out = new uint8_t[peerBytes_];
            const uint8_t* src = blocks_.data();
            uint8_t* dst = out;
            // Eleven levels from 1024 down to 1, which write 5,592,404 bytes in total. A side that
            // has reached 1 stays there, and the test for 1x1 stands at the end so that this last
            // level is still decoded.
            for (int w = 1024, h = 1024;; w = w > 1 ? w / 2 : 1, h = h > 1 ? h / 2 : 1) {
                squish::DecompressImage(dst, w, h, src, squishFlags_);
                // The two pointers advance by different amounts: the source by whole compressed
                // blocks, the target by 4 bytes a pixel. For the 2x2 level in DXT1 that is 8 bytes
                // against 16.
                src += squish::GetStorageRequirements(w, h, squishFlags_);
                dst += static_cast<size_t>(w) * h * 4;
                if (w == 1 && h == 1)
                    break;
            }
        });
        benchmark::DoNotOptimize(out);
        delete[] out;
        return t;
    }

private:
    Inputs& inputs_;
    int format_;
    int squishFlags_;
    char name_[64];
    char key_[32];
    std::vector<uint8_t> blocks_;
    size_t peerBytes_ = 0;
};

// --- file decoders ---

enum FileKind { TGA_PLAIN, TGA_RLE, BMP_24, BMP_32, PNG_FILE, JPEG_FILE };

using Decoder = bool (ImageData::*)(const uint8_t*, size_t, bool, bool);

// One entry ties a file kind to the member function that reads it. The kind also selects the
// encoder in prepare and the tolerance in agree, so a new kind needs a case in the switch there.
struct FileCase {
    FileKind kind;
    const char* name;
    const char* key;
    Decoder decode;
};

// The rows keep references to these entries, so the table has to live as long as the program.
const FileCase FILE_CASES[] = {
    {TGA_PLAIN, "TGA plain 24-bit decode 1024x1024", "TGA_plain", &ImageData::decodeTGA},
    {TGA_RLE, "TGA RLE 32-bit decode 1024x1024", "TGA_RLE", &ImageData::decodeTGA},
    {BMP_24, "BMP 24-bit decode 1024x1024", "BMP_24", &ImageData::decodeBMP},
    {BMP_32, "BMP 32-bit decode 1024x1024", "BMP_32", &ImageData::decodeBMP},
    {PNG_FILE, "PNG RGB decode 1024x1024", "PNG", &ImageData::decodePNG},
    {JPEG_FILE, "JPEG RGB q90 decode 1024x1024", "JPEG", &ImageData::decodeJPEG},
};

class DecodeRow : public Row {
public:
    DecodeRow(Inputs& inputs, const FileCase& c) : inputs_(inputs), case_(c) {}
    const char* name() const override { return case_.name; }
    const char* key() const override { return case_.key; }
    const char* peerName() const override { return "stb_image"; }

    bool prepare() override
    {
        switch (case_.kind) {
        case TGA_PLAIN: bytes_ = encodeTGA(inputs_.rgb(), inputs_.scratchDir); break;
        // Posterised, so that the coder finds runs between the raw stretches.
        case TGA_RLE: bytes_ = encodeRleTGA(makePicture(1024, 1024, 4, 12)); break;
        // Both BMP cases use the same encoder; the channel count of the picture decides between 24
        // and 32 bits.
        case BMP_24: bytes_ = encodeBMP(inputs_.rgb(), inputs_.scratchDir); break;
        case BMP_32: bytes_ = encodeBMP(inputs_.rgba(), inputs_.scratchDir); break;
        case PNG_FILE: bytes_ = encodePNG(inputs_.rgb(), inputs_.scratchDir); break;
        case JPEG_FILE: bytes_ = encodeJPEG(inputs_.rgb(), inputs_.scratchDir, 90); break;
        }
        // An empty or stunted file is turned away before either decoder sees it.
        return bytes_.size() > 1000 && agree();
    }

    double runOurs() override
    {
        ImageData image;
        const Decoder decode = case_.decode;
        // The success flag is ignored here because agree has already made the same call on the
        // same bytes. The two flags must stay the same in both places, or the timed work is no
        // longer the work that was checked.
        const double t = timeIt([&] { (image.*decode)(bytes_.data(), bytes_.size(), true, false); });
        benchmark::DoNotOptimize(image.pixels);
        return t;
    }

    double runPeer() override
    {
        uint8_t* pixels = nullptr;
        // Filled in by the peer and not read; agree has compared them once already.
        int w, h, n;
        const double t = timeIt([&] { pixels = peerDecodeImage(bytes_.data(), bytes_.size(), &w, &h, &n); });
        benchmark::DoNotOptimize(pixels);
        peerFreeImage(pixels);
        return t;
    }

private:
    // Both decoders must read the file, to the same size and channels; the lossless formats
    // to the same bytes, JPEG within the rounding its decoders may differ by.
    bool agree()
    {
        ImageData image;
        int w = 0, h = 0, n = 0;
        uint8_t* peer = peerDecodeImage(bytes_.data(), bytes_.size(), &w, &h, &n);
        const bool ours = (image.*case_.decode)(bytes_.data(), bytes_.size(), true, false);
        // The pixel loop depends on this line: equal width, height and channel count mean that one
        // index fits both buffers. For the RGB picture it covers 3,145,728 bytes.
        bool ok = ours && peer && w == image.width && h == image.height && n == getChannelCount(image.format);
        if (ok) {
            const size_t count = static_cast<size_t>(w) * h * n;
            int worst = 0;
            for (size_t i = 0; i < count; ++i) {
                const int d = std::abs(static_cast<int>(peer[i]) - static_cast<int>(image.pixels[i]));
                worst = d > worst ? d : worst;
            }
            // The largest single difference decides, not an average. In a JPEG, 120 against 127
            // passes and 120 against 129 fails; in the other formats a difference of 1 is enough
            // to fail.
            ok = worst <= (case_.kind == JPEG_FILE ? 8 : 0);
        }
        peerFreeImage(peer);
        if (!ok)
            std::fprintf(stderr, "%s: our decoder and stb_image do not give the same picture\n", case_.name);
        return ok;
    }

    Inputs& inputs_;
    const FileCase& case_;
    std::vector<uint8_t> bytes_;
};

// --- mip chains ---

class MipRow : public Row {
public:
    MipRow(Inputs& inputs, int channels) : inputs_(inputs), channels_(channels) {}
    const char* name() const override
    {
        return channels_ == 3 ? "Mip chain RGB8 1024x1024" : "Mip chain RGBA8 1024x1024";
    }
    const char* key() const override { return channels_ == 3 ? "Mip_RGB8" : "Mip_RGBA8"; }
    const char* peerName() const override { return "stb_image_resize"; }

    bool prepare() override
    {
        // The row keeps its own copy of the pixels, which both sides then read as level 0.
        level0_ = channels_ == 3 ? inputs_.rgb().pixels : inputs_.rgba().pixels;
        ImageData probe;
        probe.setPixels(level0_.data(), 1024, 1024, format(), false, false);
        // Room for the full chain down to 1x1. runPeer fills its buffer without a bounds check, so
        // it relies on this number.
        chainBytes_ = probe.getSize(0, ImageData::getFullChainCount(1024, 1024));
        return true;
    }

    double runOurs() override
    {
        ImageData image;
        // Set up again for each run, so that buildMipChain starts from level 0 alone and not from
        // a chain that is already built.
        image.setPixels(level0_.data(), 1024, 1024, format(), false, false);
        const double t = timeIt([&] { image.buildMipChain(); });
        benchmark::DoNotOptimize(image.pixels);
        return t;
    }

    // The same shape of work: one buffer for the chain, level 0 copied in, then each level
    // made from the one before.
    double runPeer() override
    {
        uint8_t* chain = nullptr;
        const double t = timeIt([&] {
            chain = new uint8_t[chainBytes_];
            std::memcpy(chain, level0_.data(), level0_.size());
            uint8_t* src = chain;
            // Ten halvings lead from 1024 to 1. The loop stops once both sides are 1, since there
            // is nothing smaller to make.
            for (int w = 1024, h = 1024; w > 1 || h > 1;) {
                const int nw = w > 1 ? w / 2 : 1, nh = h > 1 ? h / 2 : 1;
                // Levels lie back to back without padding, so the next one starts right after the
                // w * h pixels of this one: in RGB8, level 1 begins at byte 3,145,728.
                uint8_t* dst = src + static_cast<size_t>(w) * h * channels_;
                peerHalveLevel(src, w, h, dst, nw, nh, channels_);
                // The level just written becomes the source of the next, so the steps cannot be
                // reordered.
                src = dst;
                w = nw;
                h = nh;
            }
        });
        benchmark::DoNotOptimize(chain);
        delete[] chain;
        return t;
    }

private:
    int format() const { return channels_ == 3 ? PIXEL_RGB8 : PIXEL_RGBA8; }

    Inputs& inputs_;
    int channels_;
    std::vector<uint8_t> level0_;
    size_t chainBytes_ = 0;
};

}  // namespace

// The order here is the order of the printed table. The rows hold a reference to inputs, which
// must therefore outlive them; the pictures themselves are not built until a row is prepared.
std::vector<std::unique_ptr<Row>> makeImageRows(Inputs& inputs)
{
    std::vector<std::unique_ptr<Row>> rows;
    for (int format : {PIXEL_DXT1, PIXEL_DXT3, PIXEL_DXT5})
        rows.emplace_back(new DxtRow(inputs, format));
    for (const FileCase& c : FILE_CASES)
        rows.emplace_back(new DecodeRow(inputs, c));
    rows.emplace_back(new MipRow(inputs, 3));
    rows.emplace_back(new MipRow(inputs, 4));
    return rows;
}

}  // namespace bench
