// readTGA: colour-mapped (8-bit indices), true-colour (16, 24, 32 bits) and grey TGA files,
// plain or run-length encoded. The image ID and colour map are skipped by their declared
// sizes; rows are bottom row first unless the descriptor says the origin is at the top.
#include <memory>
#include <new>

#include "image/byte_source.h"
#include "image/image_data.h"
#include "image/image_io.h"

using namespace imageio;

namespace {
constexpr size_t HEADER_BYTES = 18;

// The 256 possible 8-bit indices in output order, with the indices the map does not cover.
struct IndexTable {
    uint8_t colour[256][4];
    uint8_t missing[256];
};

void setColour(uint8_t* entry, int r, int g, int b, int a, bool rgbOrder)
{
    entry[0] = static_cast<uint8_t>(rgbOrder ? r : b);
    entry[1] = static_cast<uint8_t>(g);
    entry[2] = static_cast<uint8_t>(rgbOrder ? b : r);
    entry[3] = static_cast<uint8_t>(a);
}

void buildGreyTable(IndexTable& table)
{
    for (int i = 0; i < 256; ++i) {
        setColour(table.colour[i], i, i, i, 255, true);
        table.missing[i] = 0;
    }
}

// Entries are 15/16-bit (x-5-5-5), 24-bit (b, g, r) or 32-bit (b, g, r, a).
void buildMapTable(IndexTable& table, const uint8_t* map, int first, int length, int entryBytes, bool rgbOrder)
{
    for (int i = 0; i < 256; ++i) {
        const int k = i - first;
        table.missing[i] = k < 0 || k >= length;
        if (table.missing[i]) {
            std::memset(table.colour[i], 0, 4);
            continue;
        }
        const uint8_t* e = map + static_cast<size_t>(k) * entryBytes;
        if (entryBytes == 2) {
            const unsigned v = getLE16(e);
            setColour(table.colour[i], ((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3, 255, rgbOrder);
        } else {
            setColour(table.colour[i], e[2], e[1], e[0], entryBytes == 4 ? e[3] : 255, rgbOrder);
        }
    }
}

// Run-length packets of BPP-byte pixels into `total` bytes; false when the data runs out
// first. A short raw packet is copied as one 16-byte piece where input and output have that
// much room: the bytes past the packet are written again by the packets that follow.
template <int BPP>
bool decodeRlePackets(const uint8_t* data, size_t size, uint8_t* out, size_t total)
{
    size_t pos = 0, done = 0;
    while (done < total) {
        if (pos >= size)
            return false;
        const unsigned packet = data[pos++];
        size_t count = (packet & 0x7F) + 1;
        if (count > (total - done) / BPP)
            count = (total - done) / BPP;  // a packet past the end of the picture is cut there
        const size_t bytes = count * BPP;
        uint8_t* to = out + done;
        if (packet & 0x80) {
            if (size - pos < BPP)
                return false;
            uint8_t pixel[BPP];
            std::memcpy(pixel, data + pos, BPP);
            pos += BPP;
            for (size_t i = 0; i < count; ++i)
                std::memcpy(to + i * BPP, pixel, BPP);
        } else {
            if (size - pos < bytes)
                return false;
            if (bytes <= 16 && size - pos >= 16 && total - done >= 16)
                std::memcpy(to, data + pos, 16);
            else
                std::memcpy(to, data + pos, bytes);
            pos += bytes;
        }
        done += bytes;
    }
    return true;
}

bool decodeRle(const uint8_t* data, size_t size, uint8_t* out, size_t total, int bpp)
{
    switch (bpp) {
    case 1: return decodeRlePackets<1>(data, size, out, total);
    case 2: return decodeRlePackets<2>(data, size, out, total);
    case 3: return decodeRlePackets<3>(data, size, out, total);
    default: return decodeRlePackets<4>(data, size, out, total);
    }
}

// A 24- or 32-bit stored row (blue first) into an output row of the same layout.
void copyStoredRow(uint8_t* out, const uint8_t* in, int width, int bpp, bool rgbOrder)
{
    if (rgbOrder)
        copySwapRedBlue(out, in, static_cast<size_t>(width), bpp);
    else
        std::memcpy(out, in, static_cast<size_t>(width) * bpp);
}

// One stored row of 8-bit indices or 16-bit pixels into one output row; returns non-zero
// when an index is not in the map. Each pixel is read before its output is written, so the
// output may lie in the same buffer, before the stored row or overlapping it from below.
uint8_t convertRow(const uint8_t* in, uint8_t* out, int width, int depth, bool rgbOrder, const IndexTable& table,
                   int outChannels)
{
    uint8_t missing = 0;
    if (depth == 8) {
        for (int x = 0; x < width; ++x, out += outChannels) {
            const uint8_t index = in[x];
            missing |= table.missing[index];
            std::memcpy(out, table.colour[index], outChannels);
        }
        return missing;
    }
    for (int x = 0; x < width; ++x, in += 2, out += 4) {
        const unsigned v = getLE16(in);
        setColour(out, ((v >> 10) & 31) << 3, ((v >> 5) & 31) << 3, (v & 31) << 3, (v & 0x8000) ? 255 : 0, rgbOrder);
    }
    return missing;
}
}  // namespace

// The reading itself, from memory or from a file; fills image only on success. With info
// it stops after the header checks and describes the file instead.
bool imageio::readTGAFrom(ImageData& image, ByteSource& in, bool rgbOrder, bool reserveChain, ImageFileInfo* info)
{
    uint8_t header[HEADER_BYTES];
    if (!in.read(header, sizeof header))
        return false;
    const int idLength = header[0];
    const int mapType = header[1];
    const int imageType = header[2] & ~8;
    const bool rle = (header[2] & 8) != 0;
    const int mapFirst = getLE16(header + 3);
    const int mapLength = getLE16(header + 5);
    const int mapBits = header[7];
    const int w = getLE16(header + 12);
    const int h = getLE16(header + 14);
    const int depth = header[16];
    const bool topDown = (header[17] & 0x20) != 0;

    // Layouts: 1 colour-mapped and 3 grey with 8-bit pixels, 2 true colour with 16-32 bits.
    if (mapType > 1 || (imageType == 1 && (mapType != 1 || depth != 8)) ||
        (imageType == 2 && depth != 16 && depth != 24 && depth != 32) || (imageType == 3 && depth != 8) ||
        (imageType < 1 || imageType > 3))
        return false;
    const int entryBytes = (mapBits + 7) / 8;
    if (mapType == 1 && entryBytes != 2 && entryBytes != 3 && entryBytes != 4)
        return false;
    if (!in.skip(static_cast<size_t>(idLength)))
        return false;
    std::unique_ptr<uint8_t[]> mapStorage;
    const uint8_t* map = nullptr;
    if (mapType == 1 && !(map = in.take(static_cast<size_t>(mapLength) * entryBytes, mapStorage)))
        return false;

    IndexTable table;
    int fmt = depth == 16 || depth == 32 ? PIXEL_RGBA8 : PIXEL_RGB8;
    if (imageType == 1) {
        buildMapTable(table, map, mapFirst, mapLength, entryBytes, rgbOrder);
        fmt = entryBytes == 4 ? PIXEL_RGBA8 : PIXEL_RGB8;
    } else if (imageType == 3) {
        buildGreyTable(table);
    }
    if (!isAcceptableSize(w, h, fmt))
        return false;

    const int bpp = depth / 8;
    const size_t storedRow = static_cast<size_t>(w) * bpp;
    const size_t storedBytes = storedRow * h;
    // A packet of 1 + bpp bytes gives at most 128 pixels: reject what cannot be filled
    // before allocating for it.
    if (rle ? static_cast<size_t>(w) * h > (in.remaining() / (1 + bpp) + 1) * 128 : in.remaining() < storedBytes)
        return false;
    if (info) {
        *info = {w, h, fmt, 1};
        return true;
    }

    std::unique_ptr<uint8_t[]> buffer(allocatePixels(w, h, fmt, reserveChain));
    if (!buffer)
        return false;
    const int outChannels = getChannelCount(fmt);
    const size_t outRow = static_cast<size_t>(w) * outChannels;
    uint8_t missing = 0;
    if (rle) {
        // Stored pixels are never larger than output ones: they are decoded into the end of
        // level 0 and converted from the first row on, each output row ending before the
        // stored rows still to be read begin; then the rows are turned round. One buffer.
        std::unique_ptr<uint8_t[]> packedStorage;
        const size_t packedBytes = in.remaining();
        const uint8_t* packed = in.take(packedBytes, packedStorage);
        uint8_t* stored = buffer.get() + outRow * h - storedBytes;
        if (!packed || !decodeRle(packed, packedBytes, stored, storedBytes, bpp))
            return false;
        if (depth >= 24) {
            if (!arrangeStoredRows(buffer.get(), h, storedRow, topDown, rgbOrder ? bpp : 0))
                return false;
        } else {
            for (int r = 0; r < h; ++r)
                missing |= convertRow(stored + storedRow * r, buffer.get() + outRow * r, w, depth, rgbOrder, table,
                                      outChannels);
            if (!topDown && !flipRows(buffer.get(), h, outRow, 0))
                return false;
        }
    } else if (depth >= 24) {
        // Stored like the output but blue first. In memory, each row goes once straight to
        // its place, swapped on the way; from a file, one read straight into place, then
        // one pass that turns the rows round and swaps the channels.
        if (const uint8_t* stored = in.view(storedBytes)) {
            for (int r = 0; r < h; ++r, stored += storedRow)
                copyStoredRow(buffer.get() + storedRow * (topDown ? r : h - 1 - r), stored, w, bpp, rgbOrder);
        } else if (!in.read(buffer.get(), storedBytes) ||
                   !arrangeStoredRows(buffer.get(), h, storedRow, topDown, rgbOrder ? bpp : 0)) {
            return false;
        }
    } else {
        std::unique_ptr<uint8_t[]> row(new (std::nothrow) uint8_t[storedRow]);
        if (!row)
            return false;
        for (int r = 0; r < h; ++r) {
            if (!in.read(row.get(), storedRow))
                return false;
            missing |= convertRow(row.get(), buffer.get() + outRow * (topDown ? r : h - 1 - r), w, depth, rgbOrder,
                                  table, outChannels);
        }
    }
    if (missing)
        return false;  // an index past the colour map
    image.setPixels(buffer.release(), w, h, fmt, true, false);
    return true;
}
