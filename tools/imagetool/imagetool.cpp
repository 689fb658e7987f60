// imagetool: inspects and converts images with the image library, for texture artists and
// the tests. "info FILE" prints what the file's header says the reader makes of it (the
// pixels are not decoded); "convert IN OUT" reads, optionally transforms and writes, turning
// pixels the output's type cannot hold (RGB565, S3TC blocks, grey for DDS, alpha for JPEG)
// into ones it can, with a note on standard error. Exit 0 on success, 1 when a file cannot be
// read or written (one message on standard error), 2 on a usage error.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

#include "framework/file_problem.h"
#include "framework/regular_file.h"
#include "framework/temporary_file.h"
#include "image/image_data.h"
#include "image/pixel_conversion.h"
#include "platform/program_main.h"

namespace {
const char* const USAGE =
    "usage: imagetool info FILE\n"
    "       imagetool convert IN OUT [--mips] [--quality Q] [--grey] [--normal-map] [--decompress]\n";
const char* const TYPES = ".dds, .jpg, .jpeg, .png, .tga, .bmp or .pcx";

int usageError(const char* message)
{
    if (message)
        std::fprintf(stderr, "imagetool: %s\n", message);
    std::fputs(USAGE, stderr);
    return 2;
}

// The file type as the readers see it, from the extension; null when unknown.
const char* fileType(const char* path)
{
    const char* dot = std::strrchr(path, '.');
    if (!dot)
        return nullptr;
    static const char* const EXTENSIONS[][2] = {{".dds", "DDS"}, {".jpg", "JPEG"}, {".jpeg", "JPEG"}, {".png", "PNG"},
                                                {".tga", "TGA"}, {".bmp", "BMP"},  {".pcx", "PCX"}};
    for (const auto& entry : EXTENSIONS)
        if (!strcasecmp(dot, entry[0]))
            return entry[1];
    return nullptr;
}

// The file's type when its name has one and it can be opened as a regular file; null (with
// the message) otherwise.
const char* openableType(const char* path)
{
    const char* type = fileType(path);
    if (!type) {
        std::fprintf(stderr, "imagetool: cannot read '%s': not an image file name (use %s)\n", path, TYPES);
        return nullptr;
    }
    const int probe = openRegularFile(path);
    if (probe < 0) {
        const char* problem = fileProblem(path);
        std::fprintf(stderr, "imagetool: cannot read '%s': %s\n", path, problem ? problem : std::strerror(errno));
        return nullptr;
    }
    close(probe);
    return type;
}

bool readImage(ImageData& image, const char* path, int mipMode)
{
    const char* type = openableType(path);
    if (!type)
        return false;
    // A DDS file keeps the levels it stores; the other types hold one picture.
    const bool ok = !std::strcmp(type, "DDS") && mipMode == 0 ? image.readDDS(path, true, true)
                                                              : image.readImageFile(path, true, mipMode);
    if (!ok)
        std::fprintf(stderr, "imagetool: cannot read '%s': not a valid or supported %s file\n", path, type);
    return ok;
}

// Reads the header alone, so a file of any claimed size is described at once.
int info(const char* path)
{
    const char* type = openableType(path);
    if (!type)
        return 1;
    ImageFileInfo image;
    if (!readImageFileInfo(path, &image)) {
        std::fprintf(stderr, "imagetool: cannot read '%s': not a valid or supported %s file\n", path, type);
        return 1;
    }
    std::printf("file: %s\ntype: %s\nsize: %d x %d\npixel format: %s (%d channels)\nlevels: %d\n", path, type,
                image.width, image.height, getPixelFormatName(image.format), getChannelCount(image.format),
                image.levelCount);
    return 0;
}

struct ConvertOptions {
    const char* in = nullptr;
    const char* out = nullptr;
    bool mips = false;
    bool grey = false;
    bool normalMap = false;
    bool decompress = false;
    int quality = 75;
};

// Fills options from the arguments after "convert"; false (with a message) on a usage error.
bool parseConvert(int argc, char** argv, ConvertOptions& options)
{
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i];
        if (!std::strcmp(arg, "--mips")) {
            options.mips = true;
        } else if (!std::strcmp(arg, "--grey")) {
            options.grey = true;
        } else if (!std::strcmp(arg, "--normal-map")) {
            options.normalMap = true;
        } else if (!std::strcmp(arg, "--decompress")) {
            options.decompress = true;
        } else if (!std::strcmp(arg, "--quality")) {
            char* end = nullptr;
            const long q = i + 1 < argc ? std::strtol(argv[i + 1], &end, 10) : 0;
            if (i + 1 >= argc || end == argv[i + 1] || *end || q < 1 || q > 100) {
                usageError("--quality needs a whole number from 1 to 100");
                return false;
            }
            options.quality = static_cast<int>(q);
            ++i;
        } else if (arg[0] == '-' && arg[1] == '-') {
            std::fprintf(stderr, "imagetool: unknown option '%s'\n", arg);
            usageError(nullptr);
            return false;
        } else if (!options.in) {
            options.in = arg;
        } else if (!options.out) {
            options.out = arg;
        } else {
            usageError("convert takes one input and one output file");
            return false;
        }
    }
    if (!options.out) {
        usageError("convert needs an input and an output file");
        return false;
    }
    return true;
}

// Converts the pixels to format, with a note on standard error saying what became of them and
// why; false (with the reason) when they cannot be converted.
bool convertWithNote(ImageData& image, int format, const char* in, const char* why)
{
    const int from = image.format;
    if (!convertPixelFormat(image, format, true)) {
        std::fprintf(stderr, "imagetool: cannot convert the %s pixels of '%s' to %s\n", getPixelFormatName(from), in,
                     getPixelFormatName(format));
        return false;
    }
    const bool alphaLeftOut = getChannelCount(from) == 4 || from == PIXEL_DXT3 || from == PIXEL_DXT5;
    std::fprintf(stderr, "imagetool: converted the %s pixels of '%s' to %s%s: %s\n", getPixelFormatName(from), in,
                 getPixelFormatName(format),
                 alphaLeftOut && format == PIXEL_RGB8 ? " (the alpha channel left out)" : "", why);
    return true;
}

// The eight-bit colour format that keeps what a picture of this format holds: RGBA8 where it
// has alpha, else RGB8.
int colourFormatFor(int format)
{
    return format == PIXEL_RGBA8 || format == PIXEL_DXT3 || format == PIXEL_DXT5 ? PIXEL_RGBA8 : PIXEL_RGB8;
}

// Grey and normal maps are made of eight-bit colour: packed and compressed pixels are widened
// first.
bool colourForOption(ImageData& image, const char* option, const char* in)
{
    if (isEightBitFormat(image.format))
        return true;
    const std::string why = std::string(option) + " works on 8-bit pixels";
    return convertWithNote(image, colourFormatFor(image.format), in, why.c_str());
}

// Pixels the output's type cannot hold become those closest to them that it can: the colour
// format that keeps them (alpha included), else RGB8 (JPEG has no alpha).
bool writableFor(ImageData& image, const char* in, const char* out)
{
    if (isWritableFormat(out, image.format))
        return true;
    const std::string why = std::string("a ") + fileType(out) + " file cannot hold " +
                            getPixelFormatName(image.format) + " pixels";
    const int keeping = colourFormatFor(image.format);
    const int target = isWritableFormat(out, keeping) ? keeping : PIXEL_RGB8;
    return convertWithNote(image, target, in, why.c_str()) && isWritableFormat(out, image.format);
}

int convert(const ConvertOptions& o)
{
    ImageData image;
    // Normal maps are made from level 0 and get their chain afterwards.
    const int mipMode = o.mips ? (o.normalMap ? 1 : 2) : 0;
    if (!readImage(image, o.in, mipMode))
        return 1;
    if (o.decompress && !image.decompress()) {
        std::fprintf(stderr, "imagetool: cannot decompress '%s'\n", o.in);
        return 1;
    }
    if (o.grey && image.format != PIXEL_I8 &&
        (!colourForOption(image, "--grey", o.in) || !image.convertToGrey(true, true)))
        return 1;
    if (o.normalMap) {
        // A height map given in colour is taken by its brightness.
        if (image.format != PIXEL_I8 &&
            (!colourForOption(image, "--normal-map", o.in) || !image.convertToGrey(true, true)))
            return 1;
        if (!image.heightToNormalMap(true) || (o.mips && !image.buildMipChain())) {
            std::fprintf(stderr, "imagetool: cannot make a normal map of '%s'\n", o.in);
            return 1;
        }
    }
    if (!fileType(o.out)) {
        std::fprintf(stderr, "imagetool: cannot write '%s': not an image file name (use %s)\n", o.out, TYPES);
        return 1;
    }
    if (!writableFor(image, o.in, o.out))
        return 1;
    errno = 0;
    if (!image.writeImageFile(o.out, true, o.quality)) {
        std::fprintf(stderr, "imagetool: cannot write '%s': %s\n", o.out,
                     errno ? std::strerror(errno) : "the image library refused it");
        return 1;
    }
    removeStaleTemporaries(o.out);  // what a convert killed before its end left beside it
    return 0;
}

int run(int argc, char** argv)
{
    if (argc >= 2 && (!std::strcmp(argv[1], "--help") || !std::strcmp(argv[1], "-h"))) {
        std::fputs(USAGE, stdout);
        return 0;
    }
    if (argc < 2)
        return usageError(nullptr);
    if (!std::strcmp(argv[1], "info")) {
        if (argc != 3)
            return usageError("info takes one file");
        return info(argv[2]);
    }
    if (!std::strcmp(argv[1], "convert")) {
        ConvertOptions options;
        if (!parseConvert(argc - 2, argv + 2, options))
            return 2;
        return convert(options);
    }
    std::fprintf(stderr, "imagetool: unknown command '%s'\n", argv[1]);
    return usageError(nullptr);
}
}  // namespace

int main(int argc, char** argv)
{
    return platform::runProgramMain("imagetool", [&] { return run(argc, argv); });
}
