/*
 * Builds a scratch folder whose bin and Textures hold links to the staged content, then lets a
 * test take away or replace single entries of it.
 */
#include "tests/e2e/content_copy.h"

#include <filesystem>

namespace fs = std::filesystem;

ContentCopy::ContentCopy()
{
    const std::string stage = FOGDEMO_STAGE_DIR;
    fs::create_directories(dir_.file("bin"));
    fs::create_directories(dir_.file("Textures"));
    for (const char* name : {"ZivoVeve.t3d", "Sky.t3d", "Path.pth", "Music.ogg"})
        fs::create_symlink(stage + "/bin/" + name, dir_.file("bin/") + name);
    for (const auto& entry : fs::directory_iterator(stage + "/Textures"))
        fs::create_symlink(entry.path(), dir_.file("Textures/") + entry.path().filename().string());
}

void ContentCopy::remove(const std::string& relative) { fs::remove(dir_.file(relative)); }

bool ContentCopy::replace(const std::string& relative, const std::string& bytes)
{
    // The link must go first: writing through it would overwrite the staged file it points to.
    remove(relative);
    return testsupport::writeFile(dir_.file(relative), bytes);
}
