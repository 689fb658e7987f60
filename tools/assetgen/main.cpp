// assetgen: writes the demo's content into a program folder and a texture folder.
//   assetgen --bin DIR --textures DIR [--only level|sky|path|textures|font|music]
// Exit status 0 when everything was written and every self-check passed.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/content_generator.h"

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: assetgen --bin DIR --textures DIR [--only PART]\n"
                 "  PART: level, sky, path, textures, font, music (default: all)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ContentOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--bin" || arg == "--textures" || arg == "--only") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--bin")
                options.binDir = value;
            else if (arg == "--textures")
                options.texturesDir = value;
            else
                options.only = value;
        } else if (arg == "--help") {
            usage();
            return 0;
        } else {
            std::fprintf(stderr, "assetgen: unknown option '%s'\n", arg.c_str());
            usage();
            return 2;
        }
    }
    if (options.binDir.empty() || options.texturesDir.empty()) {
        usage();
        return 2;
    }
    return generateContent(options) ? 0 : 1;
}
