// assetgen: writes the demo's content into a program folder and a texture folder.
//   assetgen --bin DIR --textures DIR [--icons DIR] [--only level|sky|path|textures|font|music|icon]
// Exit status 0 when everything was written and every self-check passed.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/assetgen/content_generator.h"

namespace {

void usage()
{
    std::fprintf(stderr,
                 "usage: assetgen --bin DIR --textures DIR [--icons DIR] [--only PART]\n"
                 "  --icons DIR: the desktop icon theme's folder (DIR/<n>x<n>/apps/fogdemo.png)\n"
                 "  PART: level, sky, path, textures, font, music, icon (default: all)\n");
}

}  // namespace

int main(int argc, char** argv)
{
    ContentOptions options;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if ((arg == "--bin" || arg == "--textures" || arg == "--icons" || arg == "--only") && i + 1 < argc) {
            std::string value = argv[++i];
            if (arg == "--bin")
                options.binDir = value;
            else if (arg == "--textures")
                options.texturesDir = value;
            else if (arg == "--icons")
                options.iconsDir = value;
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
