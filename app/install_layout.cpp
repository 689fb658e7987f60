// The staged and the installed tree (see install_layout.h). The folder names come from the
// build (app/CMakeLists.txt), which also gives them to the install rules.
#include "app/install_layout.h"

#include <sys/stat.h>

#include "framework/atomic_file.h"
#include "platform/system.h"

namespace {

bool isFile(const std::string& path)
{
    struct stat info;
    return stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string under(const std::string& prefix, const char* relative)
{
    return prefix == "/" ? "/" + std::string(relative) : prefix + "/" + relative;
}

}  // namespace

std::string dataFolderFor(const std::string& programFolder)
{
    if (programFolder.empty() || platform::isDirectory(programFolder + "/../Textures"))
        return programFolder;  // the staged tree
    // An installed program's prefix is the folder above its bin/.
    const std::string installed = under(folderOf(programFolder), FOGDEMO_INSTALL_DATA_DIR);
    return platform::isDirectory(installed) ? installed : programFolder;
}

std::string readmePathFor(const std::string& programFolder)
{
    if (!programFolder.empty()) {
        const std::string installed = under(folderOf(programFolder), FOGDEMO_INSTALL_DOC_DIR "/README.md");
        if (isFile(installed))
            return installed;
    }
    const std::string sources = FOGDEMO_SOURCE_DIR "/README.md";
    return isFile(sources) ? sources : std::string();
}
